#!/usr/bin/env bash
# The installed program and its package, checked as a user meets them:
#   install_check.sh install BUILD VERSION      cmake --install into a temporary prefix, then run it
#   install_check.sh man SOURCE BUILD           the man page passes the linter and names every option
#   install_check.sh man-names SOURCE           the man page names every file and variable of src/
#   install_check.sh package-build BUILD WORK   cpack -G DEB into WORK (the other package checks' input)
#   install_check.sh package-files WORK VERSION the package holds exactly the expected files
#   install_check.sh package-run WORK VERSION   the binary of an unpacked copy runs
#   install_check.sh package-lint WORK          lintian finds no error and no warning in the package
# Status 77 is a skip: a tool the check needs is not installed.
set -euo pipefail

mode=$1
shift

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip_without() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "SKIP: $1 is not installed" >&2
    exit 77
  }
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A home of the check's own: the developer's configuration, names directory and colour choice
# play no part in what the installed program does here.
mkdir "$scratch/home"
export HOME=$scratch/home
unset XDG_CONFIG_HOME CARDORO_DIR NO_COLOR

# The program at $1 runs from a directory of its own, far from the build: it answers --version
# and sets up the demo names file there, help file included.
runs_anywhere() {
  local program=$1 version=$2 at=$scratch/elsewhere
  mkdir -p "$at"
  [ "$(cd / && "$program" --version)" = "cardoro $version" ] || fail "$program --version"
  local report
  report=$(cd "$at" && "$program" --demo) || fail "$program --demo: status $?"
  case $report in
    *" sample records added") ;;
    *) fail "$program --demo said: $report" ;;
  esac
  for name in COUNT.ZD0 SETUP.ZD0 CATEGORY.ZD0 HELP.ZD1 DATA.ZD0 INDEX.ZD0; do
    [ -s "$at/$name" ] || fail "$program --demo wrote no $name"
  done
  # A names file elsewhere is read without changing directory.
  local cards
  cards=$(cd / && "$program" -d "$at" --export vcard) || fail "$program -d DIR --export vcard"
  grep -q '^BEGIN:VCARD' <<<"$cards" || fail "$program -d DIR --export vcard wrote no card"
  # The PDF drawing is a module beside the program, found from where the program is.
  printf 'Hello\r\n' | (cd / && "$program" --render-pdf -o "$at/page.pdf") ||
    fail "$program --render-pdf: status $?"
  [ "$(head -c 5 "$at/page.pdf")" = "%PDF-" ] || fail "$program --render-pdf wrote no PDF"
}

package_list='./usr/
./usr/bin/
./usr/bin/cardoro
./usr/lib/
./usr/lib/cardoro/
./usr/lib/cardoro/cardoro-pdf.so
./usr/lib/cardoro/cardoro-xml.so
./usr/share/
./usr/share/bash-completion/
./usr/share/bash-completion/completions/
./usr/share/bash-completion/completions/cardoro
./usr/share/doc/
./usr/share/doc/cardoro/
./usr/share/doc/cardoro/changelog.gz
./usr/share/doc/cardoro/copyright
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/cardoro.1.gz'

case $mode in
  install)
    build=$1 version=$2 prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    found=$(cd "$prefix" && find . ! -type d | sort)
    expected='./bin/cardoro
./lib/cardoro/cardoro-pdf.so
./lib/cardoro/cardoro-xml.so
./share/bash-completion/completions/cardoro
./share/doc/cardoro/changelog.gz
./share/doc/cardoro/copyright
./share/man/man1/cardoro.1.gz'
    [ "$found" = "$expected" ] || fail "installed files:"$'\n'"$found"
    runs_anywhere "$prefix/bin/cardoro" "$version"
    ;;
  man)
    skip_without mandoc
    source=$1 build=$2 page=$1/data/man/cardoro.1
    lint=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc: $lint"
    [ -z "$lint" ] || fail "mandoc: $lint"
    shown=$(mandoc -T utf8 "$page" | sed 's/.\x08//g')
    # Each option of --help, long and short, is in the page.
    options=$("$build/cardoro" --help | grep -oE '^ +(-[a-zA-Z], )?--?[a-z][a-z-]*' |
      tr ',' '\n' | tr -d ' ')
    [ -n "$options" ] || fail "no options in --help"
    for option in $options; do
      grep -qF -- "$option" <<<"$shown" || fail "the man page lacks $option"
    done
    ;;
  man-names)
    skip_without mandoc
    source=$1 page=$1/data/man/cardoro.1
    # The page as one long line a paragraph, so that no name is broken at the margin.
    shown=$(mandoc -T utf8 -O width=1000 "$page" | sed 's/.\x08//g')
    section() { awk -v name="$1" '$0 == name { on = 1; next } /^[A-Z]/ { on = 0 } on' <<<"$shown"; }
    # What the source names, read from it now: the file names in its string literals (the data
    # files, the printer, the log, the identity file, the sync folder's state, the module, the
    # configuration), and the variables it reads from or puts into the environment. Includes
    # are passed over, since a header may be called config.hpp.
    code=$(find "$source/src" -name '*.[ch]pp' -exec grep -hv '^[[:space:]]*#' {} +)
    literals=$(grep -oE '"([^"\\]|\\.)*"' <<<"$code")
    files=$(grep -oE '[A-Za-z0-9_-]+\.(ZD[0-9]|PRN|LOG|TXT)|\.cardoro-[a-z-]+|[A-Za-z0-9_-]+\.so\b|[A-Za-z0-9_.-]*(/[A-Za-z0-9_.-]+)*/config\b|\.config\b' \
      <<<"$literals" | sort -u)
    variables=$(grep -oE '\b(secure_getenv|getenv|setenv|unsetenv|putenv)\("[A-Za-z_][A-Za-z0-9_]*' \
      <<<"$code" | sed 's/.*"//' | sort -u)
    [ -n "$files" ] || fail "no file names found in $source/src"
    [ -n "$variables" ] || fail "no environment variables found in $source/src"
    in_files=$(section FILES) in_environment=$(section ENVIRONMENT)
    for name in $files; do
      grep -qF -- "$name" <<<"$in_files" || fail "FILES of the man page lacks $name"
    done
    for name in $variables; do
      grep -qw -- "$name" <<<"$in_environment" || fail "ENVIRONMENT of the man page lacks $name"
    done
    ;;
  package-build)
    skip_without cpack
    build=$1 work=$2
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
      fail "cpack: $(cat "$work/cpack.log")"
    ;;
  package-files)
    skip_without dpkg-deb
    deb=$(ls "$1"/*.deb) version=$2
    found=$(dpkg-deb -c "$deb" | awk '{print $6}' | sort)
    [ "$found" = "$package_list" ] || fail "the package holds:"$'\n'"$found"
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in fonts-dejavu-core libncursesw6 libcairo2 libxml2; do
      grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
    done
    # The completion file is read only by bash-completion's loader; --labels reads glabels-data.
    recommends=$(dpkg-deb -f "$deb" Recommends)
    for wanted in bash-completion glabels-data; do
      grep -qw "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $recommends"
    done
    suggests=$(dpkg-deb -f "$deb" Suggests)
    for wanted in vdirsyncer fonts-dejavu-extra; do
      grep -qw "$wanted" <<<"$suggests" || fail "Suggests lacks $wanted: $suggests"
    done
    # A private module under /usr/lib is no library of the linker's cache: no maintainer script
    # may run ldconfig for it.
    dpkg-deb -e "$deb" "$scratch/control"
    for script in preinst postinst prerm postrm triggers; do
      [ ! -e "$scratch/control/$script" ] || fail "the package has a $script: $(cat "$scratch/control/$script")"
    done
    # The changelog's latest entry is this version, or the package describes another release.
    dpkg-deb -x "$deb" "$scratch/root"
    latest=$(gzip -dc "$scratch/root/usr/share/doc/cardoro/changelog.gz" | sed -n 1p)
    case $latest in
      "cardoro ($version) "*) ;;
      *) fail "the changelog's latest entry is not version $version: $latest" ;;
    esac
    ;;
  package-run)
    skip_without dpkg-deb
    deb=$(ls "$1"/*.deb) version=$2
    dpkg-deb -x "$deb" "$scratch/root"
    runs_anywhere "$scratch/root/usr/bin/cardoro" "$version"
    ;;
  package-lint)
    skip_without lintian
    deb=$(ls "$1"/*.deb)
    # Informational and pedantic tags are shown but pass (the README lists each with its reason).
    report=$(lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1) ||
      fail "lintian: status $?:"$'\n'"$report"
    ! grep -qE '^[EW]: ' <<<"$report" || fail "lintian:"$'\n'"$report"
    [ -z "$report" ] || echo "$report"
    ;;
  *)
    fail "unknown check $mode"
    ;;
esac
echo "ok: $mode"
