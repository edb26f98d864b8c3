// Cardoro beside abook, the terminal address book that most of its users would otherwise run:
// both started the same way on the same pseudo-terminal with the same 100 contacts, timed to
// their first full screen and weighed at their main screen; and the two converters, each writing
// the same contacts as a vCard file.
#pragma once

#include <string>
#include <vector>

namespace cardoro::bench {

// One program's figures over the runs, one value per run.
struct StartFigures {
  std::vector<double> start_up;  // seconds to the last byte of the first full screen
  std::vector<double> peak_kib;
  std::vector<double> private_kib;  // anonymous memory at the main screen
  // CPU time used up to the first full screen: what the program itself did, whatever else the
  // machine was doing meanwhile.
  std::vector<double> start_cpu;
  // Seconds from starting to ending one conversion of the 100 contacts to a vCard file:
  // `cardoro --export vcard`, `abook --convert`.
  std::vector<double> to_vcard;
};

// A home directory for abook whose address book holds the contacts of the names file in
// `names_directory`, converted by abook itself from Cardoro's vCard export.
class AbookHome {
 public:
  explicit AbookHome(const std::string& names_directory);
  ~AbookHome();
  AbookHome(const AbookHome&) = delete;
  AbookHome& operator=(const AbookHome&) = delete;

  // Starts abook on the pseudo-terminal, waits for its main screen and adds its figures.
  void run_once(StartFigures& into) const;

  // `abook --convert` of the address book into a vCard file and `cardoro --export vcard` of the
  // names file, `times` times each, taking turns so that whatever else the machine does falls on
  // both alike; adds each run's time. Either one failing is an error.
  void time_conversions(int times, StartFigures& cardoro, StartFigures& abook) const;

 private:
  std::string home_;
  std::string names_directory_;
};

// Prints the two programs side by side and the three checks; true when all hold.
bool print_abook_comparison(const StartFigures& cardoro, const StartFigures& abook);

}  // namespace cardoro::bench
