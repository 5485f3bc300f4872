/*
 * Checks how a catalogue travels between memory and its cue file, a count line followed by one
 * name per line. Reading forgives nearly any content and pads or cuts names to 12 characters;
 * writing puts out the counted entries at full width. The last tests cover turning an entry into a
 * file name and recognising cue files.
 */
#include "toolkit/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_folder.h"

namespace {

constexpr CatalogueSettings kSettings{kAreasCue, "areas.bbs", "Areas.bbs"};

using CatalogueFile = TempFolderTest;

TEST_F(CatalogueFile, NewCatalogueHoldsTheFirstEntryUnpadded) {
  createCatalogueFile(kSettings);
  EXPECT_EQ(get("areas.cue"), " 1 \r\nareas.bbs\r\n");
  Catalogue catalogue;
  readCatalogue(catalogue, kSettings);
  ASSERT_EQ(catalogue.count(), 1);
  EXPECT_EQ(catalogue[1], "areas.bbs   ");
}

TEST_F(CatalogueFile, ReadingIsLenient) {
  struct Case {
    std::string content;
    std::vector<std::string> names;
  };
  const std::string twelve = " 12 \r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\n";
  // A bad count does not lose the names: the "junk" row still yields both. A good count is an
  // upper limit, and ten entries are the most that are kept, so the file of twelve stops at "j".
  const Case cases[] = {
      {" 2 \r\none\r\ntwo\r\nthree\r\n", {"one         ", "two         "}},
      {"2\nONE\n", {"ONE         "}},  // fewer names than the count
      {"  3xyz\r\na\r\nb\r\nc\r\n", {"a           ", "b           ", "c           "}},
      {twelve, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      {"junk\r\nx.bbs\r\ny.bbs\r\n", {"x.bbs       ", "y.bbs       "}},  // count not a number
      {" 0 \r\nx.bbs\r\n", {"x.bbs       "}},
      {" -1 \r\nx.bbs\r\n", {"x.bbs       "}},
      {" 1 \r\nthirteen.long\r\n", {"thirteen.lon"}},
      {" 1 \r\n   \r\n", {"            "}},
      {" 3 \r\n", {"areas.bbs   "}},  // no names at all: the first entry, in memory only
      {"", {"areas.bbs   "}},
      {" 99999999999999999999 \r\nq\r\n", {"q           "}},
  };
  for (const Case& c : cases) {
    std::ofstream("areas.cue", std::ios::binary) << c.content;
    Catalogue catalogue;
    readCatalogue(catalogue, kSettings);
    ASSERT_EQ(catalogue.count(), static_cast<int>(c.names.size())) << c.content;
    for (int i = 0; i < catalogue.count(); ++i) {
      std::string expected = c.names[static_cast<std::size_t>(i)];
      // Lets the table give short names such as "a"; entries in memory are 12 characters wide.
      expected.resize(12, ' ');
      EXPECT_EQ(catalogue[i + 1], expected) << c.content;
    }
    EXPECT_EQ(get("areas.cue"), c.content) << "reading never writes";
  }
}

TEST_F(CatalogueFile, WritingKeepsWholeFieldsAndOnlyTheCountedEntries) {
  Catalogue catalogue;
  catalogue.append("areas.bbs   ");
  catalogue.append("Test.BBS    ");
  // Slot 3 lies beyond the count of 2, so its text must not reach the file.
  catalogue[3] = "stale       ";
  writeCatalogue(catalogue, kSettings);
  EXPECT_EQ(get("areas.cue"), " 2 \r\nareas.bbs   \r\nTest.BBS    \r\n");
  while (!catalogue.full()) catalogue.grow();
  writeCatalogue(catalogue, kSettings);
  EXPECT_EQ(get("areas.cue").substr(0, 6), " 10 \r\n");
}

TEST(CatalogueName, FileNameDropsOnlyTrailingBlanks) {
  Catalogue catalogue;
  catalogue.append(" a.ctl      ");
  catalogue.append("            ");
  EXPECT_EQ(catalogueFileName(catalogue, 1), " a.ctl");
  EXPECT_EQ(catalogueFileName(catalogue, 2), "");
}

TEST(CatalogueName, TheSuitesCueFilesInAnyCaseAreNoFilesToEdit) {
  // Case and surrounding blanks are ignored, but the rest must match as a whole: "xnode.cue" is
  // refused.
  for (const char* name : {"zetra.cue", "NODE.CUE", " Areas.Cue  ", "node.cue   "})
    EXPECT_TRUE(isSuiteCueFile(name)) << name;
  for (const char* name : {"zetra.ctl", "node.cue.bak", "areas.cu", "xnode.cue", ""})
    EXPECT_FALSE(isSuiteCueFile(name)) << name;
}

}  // namespace
