// Recognising the kind of a data file: the signature first, then the
// upper-cased name, which need only contain the extension.
#include "data/open_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using data::DataFileKind;

TEST(RecogniseDataFile, SignatureThenName) {
  std::string plain(400, 'x');
  std::string spss = plain;
  spss.replace(291, 8, "SPSS/PC+");
  struct Case {
    const std::string* head;
    const char* name;
    DataFileKind kind;
  } cases[] = {
      {&plain, "survey.dat", DataFileKind::Text},
      {&plain, "Blood.Csv", DataFileKind::Text},
      {&plain, "GROWTH.TXT", DataFileKind::Text},
      {&plain, "old.dat.bak", DataFileKind::Unknown},  // the last extension decides
      {&plain, "sales.data.dbf", DataFileKind::Dbase},
      {&plain, "table.dbf.txt", DataFileKind::Text},
      {&plain, "shop.dbf", DataFileKind::Dbase},
      {&plain, "sales.wk1", DataFileKind::Lotus},
      {&plain, "SALES.WKS", DataFileKind::Lotus},
      {&plain, "notes.doc", DataFileKind::Unknown},
      {&plain, "dat", DataFileKind::Unknown},
      {&spss, "survey.dat", DataFileKind::SpssSystem},  // the signature wins over the name
      {&spss, "anything", DataFileKind::SpssSystem},
  };
  for (const auto& c : cases)
    EXPECT_EQ(data::recogniseDataFile(c.head->data(), c.head->size(), c.name), c.kind) << c.name;
  // A file too short to hold the signature is judged by its name.
  EXPECT_EQ(data::recogniseDataFile(spss.data(), 298, "x.csv"), DataFileKind::Text);
}

TEST(LooksBinary, ControlBytesOtherThanTextOnes) {
  const std::string text = "A,B\r\n1\t2\f\n\x1A";
  EXPECT_FALSE(data::looksBinary(text.data(), text.size()));
  for (char c : {'\0', '\x01', '\x1B', '\x7'}) {
    std::string t = text + c;
    EXPECT_TRUE(data::looksBinary(t.data(), t.size())) << int(c);
  }
}

}  // namespace
