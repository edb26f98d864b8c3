// glabels' template files read into sheets of label rectangles: lengths in every unit the format
// allows, paper named or given, equivalent parts, and the templates that cannot hold text passed
// over without losing the rest of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paper/label_templates.hpp"
#include "paper/xml_elements.hpp"

namespace cardoro::paper {
namespace {

TEST(LabelTemplates, ReadsLengthsInEachUnitOfTheFormat) {
  struct Case {
    const char* text;
    bool read;
    double inches;
  };
  // A bare number counts as points, so "5" and "5pt" both give 5/72 inch, and 6pc is one inch
  // because a pica is 12 points. A sign and a space before the unit are accepted. The refused
  // texts include ones a plain number parser could let through: 1e400 overflows a double, nan is
  // no length, and 100000in is finite but still too long.
  const std::vector<Case> cases = {
      {"0.0625in", true, 0.0625}, {"5", true, 5.0 / 72},   {"5pt", true, 5.0 / 72},
      {"25.4mm", true, 1},        {"2.54cm", true, 1},     {"6pc", true, 1},
      {"-1in", true, -1},         {"1 in", true, 1},       {"", false, 0},
      {"in", false, 0},           {"3furlongs", false, 0}, {"1e400in", false, 0},
      {"nan", false, 0},          {"100000in", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double inches = 0;
    EXPECT_EQ(read_glabels_length(c.text, inches), c.read);
    // What a refused length leaves in inches is not checked, so callers have only the return value
    // to go by.
    if (c.read) {
      EXPECT_NEAR(inches, c.inches, 1e-9);
    }
  }
}

// The ids here are what a Template's size attribute refers to. One paper is in millimetres and one
// in inches, so both go through the unit conversion.
const char* const kPaperFile = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>)";

// Acme 100, Acme 101 and Other 100 are the parts expected to survive. Other 100 carries its own
// sheet size and has neither a markup margin nor dx and dy. Each remaining part has one reason to
// be dropped: a round label, a width that is no length, a paper id defined nowhere, and a margin
// that uses up the label, as 1 - 2 * 0.5 leaves 0 inches.
const char* const kTemplateFile = R"(<?xml version="1.0"?>
<Glabels-templates>
  <!-- Two layouts, the lower one first: the labels still come across and down. -->
  <Template brand="Acme" part="100" size="US-Letter" _description="Two rows">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2in" height="1in" round="0.1in">
      <Markup-margin size="0.1in"/>
      <Layout nx="2" ny="1" x0="0.5in" y0="2in" dx="3in" dy="1in"/>
      <Layout nx="2" ny="1" x0="0.5in" y0="0.5in" dx="3in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="101" equiv="100"/>
  <Template brand="Other" part="100" size="Other" width="100mm" height="50mm">
    <Label-rectangle id="0" width="90mm" height="40mm">
      <Layout nx="1" ny="1" x0="5mm" y0="5mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="DISC" size="A4">
    <Label-cd id="0" radius="58.5mm" hole="20mm"><Layout nx="1" ny="2" x0="0" y0="0" dx="0" dy="140mm"/></Label-cd>
  </Template>
  <Template brand="Acme" part="BROKEN" size="A4">
    <Label-rectangle id="0" width="wide" height="1in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="NOPAPER" size="B99">
    <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="ALLMARGIN" size="A4">
    <Label-rectangle id="0" width="1in" height="1in"><Markup-margin size="0.5in"/>
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
</Glabels-templates>)";

// Bad XML is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value. The test then goes on with whatever elements were read.
TemplateDatabase database_of(const std::vector<std::string>& files) {
  TemplateDatabase database;
  for (const std::string& file : files) {
    std::vector<XmlElement> elements;
    std::string error;
    EXPECT_TRUE(read_xml_elements(file, elements, error)) << error;
    database.add_file(elements);
  }
  // This comes once, after the last file, since a template may name a paper that only a later file
  // defines.
  database.finish();
  return database;
}

TEST(LabelTemplates, KeepsTheSheetsThatHoldTextWithEveryLabelAcrossAndDown) {
  // The templates come before the paper sizes here: each finds its paper all the same.
  const TemplateDatabase database = database_of({kTemplateFile, kPaperFile});
  std::vector<std::string> names;
  for (const LabelTemplate& t : database.templates()) names.push_back(t.name());
  // Comparing the whole list also proves that DISC, BROKEN, NOPAPER and ALLMARGIN were left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Acme 100", "Acme 101", "Other 100"}));

  std::string problem;
  const LabelTemplate* acme = database.find("ACME 100", problem);
  ASSERT_NE(acme, nullptr) << problem;
  EXPECT_EQ(acme->paper, "US-Letter");
  EXPECT_DOUBLE_EQ(acme->sheet_width, 8.5);
  EXPECT_DOUBLE_EQ(acme->sheet_height, 11);
  // The loop below indexes four labels, so a wrong count has to end the test here.
  ASSERT_EQ(acme->labels.size(), 4u);
  // Each layout adds its dx of 3 inches for the second column: 0.5 + 3 = 3.5. The row at y 0.5
  // precedes the row at y 2, although the file gives them the other way round.
  const double expected[4][2] = {{0.5, 0.5}, {3.5, 0.5}, {0.5, 2}, {3.5, 2}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(acme->labels[k].x, expected[k][0]) << k;
    EXPECT_DOUBLE_EQ(acme->labels[k].y, expected[k][1]) << k;
    EXPECT_DOUBLE_EQ(acme->labels[k].width, 2);
    EXPECT_DOUBLE_EQ(acme->labels[k].height, 1);
    EXPECT_DOUBLE_EQ(acme->labels[k].margin, 0.1);
  }

  // The part alone is enough when one brand has it. Part 101 has no rectangle of its own, so its
  // four labels come from part 100 through equiv.
  const LabelTemplate* equivalent = database.find("101", problem);
  ASSERT_NE(equivalent, nullptr) << problem;
  EXPECT_EQ(equivalent->labels.size(), 4u);
  EXPECT_EQ(equivalent->brand, "Acme");

  const LabelTemplate* other = database.find("other 100", problem);
  ASSERT_NE(other, nullptr) << problem;
  // The paper file has no id "Other", so this width comes from the template itself: 100 mm is
  // about 3.937 inches.
  EXPECT_NEAR(other->sheet_width, 100 / 25.4, 1e-9);
  EXPECT_NEAR(other->labels.front().margin, 0, 1e-9);
}

TEST(LabelTemplates, ANameFindsOneTemplateOrSaysWhy) {
  const TemplateDatabase database = database_of({kPaperFile, kTemplateFile});
  struct Case {
    const char* name;
    const char* found;  // "" when none
    const char* problem;
  };
  // DISC is in the file but was dropped, so it gets the same answer as an unknown name. A brand
  // without a part finds nothing either.
  const std::vector<Case> cases = {
      {"acme 101", "Acme 101", ""},
      {"100", "", "100 is a part of several brands; name one: 'Acme 100' 'Other 100'"},
      {"DISC", "", "no label template is named DISC (cardoro --render-pdf --labels list)"},
      {"Acme", "", "no label template is named Acme (cardoro --render-pdf --labels list)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new string for each case, because a successful find is expected to leave it empty.
    std::string problem;
    const LabelTemplate* found = database.find(c.name, problem);
    EXPECT_EQ(found != nullptr ? found->name() : "", c.found);
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(LabelTemplates, TheListGivesBrandPartPaperCountAndSize) {
  const TemplateDatabase database = database_of({kPaperFile, kTemplateFile});
  // The size is the label's, not the sheet's: 2 x 1 inches becomes 50.8 x 25.4 mm, and Other 100
  // shows 90 x 40 from its 100 x 50 mm sheet. The exact text also fixes the column widths.
  EXPECT_EQ(template_list(database.templates()),
            "Acme           100              US-Letter      4  50.8 x 25.4 mm\n"
            "Acme           101              US-Letter      4  50.8 x 25.4 mm\n"
            "Other          100              Other          1  90.0 x 40.0 mm\n");
}

TEST(LabelTemplates, BytesThatAreNoXmlAreRefusedWithTheParsersWord) {
  // In turn: no input, a root never closed, text without any element, and a closing tag that does
  // not match the open one.
  for (const std::string bytes : {"", "<Glabels-templates>", "not xml", "<a><b></a>"}) {
    SCOPED_TRACE(bytes);
    std::vector<XmlElement> elements;
    std::string error;
    EXPECT_FALSE(read_xml_elements(bytes, elements, error));
    EXPECT_FALSE(error.empty());
  }
}

// An entity that would grow to gigabytes is not expanded, and no file or address is fetched.
TEST(LabelTemplates, EntitiesAreNeitherExpandedNorFetched) {
  const std::string bytes = R"(<?xml version="1.0"?>
<!DOCTYPE t [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY f SYSTEM "file:///etc/passwd">]>
<Glabels-templates><Template brand="&c;" part="&f;"/></Glabels-templates>)";
  std::vector<XmlElement> elements;
  std::string error;
  if (!read_xml_elements(bytes, elements, error)) return;  // refusing it whole is as good
  for (const XmlElement& element : elements) {
    for (const auto& [name, value] : element.attributes) {
      EXPECT_LT(value.size(), 2000u) << name;
      // A Unix password file normally has a line starting with "root:", so finding it in a value
      // would mean the SYSTEM entity had been read from disk.
      EXPECT_EQ(value.find("root:"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace cardoro::paper
