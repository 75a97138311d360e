// The option field table against the dialog layouts, and the special fields.
#include <gtest/gtest.h>

#include "app/command_table.h"
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/constants.h"
#include "dialog_harness.h"
#include "report/io_errors.h"
#include "report/number_format.h"
#include "report/text_ops.h"
#include "ui/dialog.h"
#include "ui/editors.h"
#include "ui/option_fields.h"

namespace {

using dialog_testing::Harness;
namespace fs = std::filesystem;

// What the layout must show at a field's position for its value in `o`.
std::string shownValue(core::ProgramState& st, const ui::OptionField& f,
                       const core::OptionSet& o) {
  const char* p = reinterpret_cast<const char*>(&o) + f.offset;
  switch (f.editor) {
    case ui::FieldEditor::Toggle:
      return ui::choiceWord(f.kind, f.offset < 0 ? st.run.selectionOn : uint8_t(*p));
    case ui::FieldEditor::List: return ui::listEntry(uint8_t(*p));
    case ui::FieldEditor::Integer: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return std::to_string(v);
    }
    case ui::FieldEditor::Real: {
      double v;
      std::memcpy(&v, p, 8);
      // The confidence value and alpha are drawn 4 wide when the dialog opens.
      int width = f.number == 76 || f.number == 86 ? 4 : 10;
      return report::trimBlanks(report::formatNumberLeft(st, v, width, f.decimals));
    }
    case ui::FieldEditor::None: return "";
    case ui::FieldEditor::LongInteger: {
      int32_t v = 0;
      if (f.number == 72) std::memcpy(&v, p, 4);
      else {
        int16_t w;
        std::memcpy(&w, p, 2);
        v = w;
      }
      return v == 0 ? "" : std::to_string(v);
    }
    case ui::FieldEditor::Text:
    case ui::FieldEditor::Selection:
      return f.offset < 0 ? st.ui.dialog.keyboardFileName : std::string(p + 1, uint8_t(p[0]));
  }
  return "";
}

struct Range {
  int first, last, command;
};

// The dialog of every command that has one, and the keyboard-data file name.
std::vector<Range> dialogRanges() {
  std::vector<Range> out{{19, 19, 103}};
  for (const app::CommandSpec& c : app::commandTable())
    if (c.firstField != 0) out.push_back({c.firstField, c.lastField, c.code});
  return out;
}

// Every field's value stands at the field's position, just after its label,
// in the dialog as drawn. The values are made distinct from the shipped ones so
// that a field that points at the wrong option shows up.
TEST(DialogLayout, EveryFieldStandsWhereTheTableSays) {
  for (const Range& r : dialogRanges()) {
    Harness h("");
    auto& st = h.state();
    st.commandCode = core::CommandCode(r.command);
    core::OptionSet& o = st.options;
    o.mwGroup1 = 11, o.mwGroup2 = 12, o.medianGroup1 = 13, o.medianGroup2 = 14;
    o.ttestGroup1 = 15, o.ttestGroup2 = 16, o.onewayRangeLow = 17, o.onewayRangeHigh = 18;
    o.mosesGroup1 = 19, o.mosesGroup2 = 20, o.mosesOutliers = 21, o.ksGroup1 = 22;
    o.ksGroup2 = 23, o.kwRangeLow = 24, o.kwRangeHigh = 25, o.simSampleSize = 500;
    o.simSeed = 777, o.freqHistMinimum = 1.5, o.freqHistIncrement = 2.25;
    o.simHistMinimum = 3.5, o.simHistIncrement = 4.25, o.simConfidenceLevel = 90;
    o.crosstabTableType = 1, o.missingPairwise = 1, o.freqVertical = 1, o.simVertical = 1;
    o.cond1VarName.set("AGE"), o.cond1Operator.set(">="), o.cond1Value.set("30");
    o.cond2VarName.set("SEX"), o.cond2Operator.set("<>"), o.cond2Value.set("W");
    o.condJoin = 1, o.printerInit.set("<27>E"), o.dataDirectory.set("data/x");
    st.ui.dialog.keyboardFileName = "keys";
    ui::drawDialogLayout(st, o, r.first);
    int item = ui::simulationItem(st);
    for (int n = r.first; n <= r.last; ++n) {
      ui::OptionField f = ui::optionField(n, item);
      if (f.editor == ui::FieldEditor::None) continue;
      std::string row = h.row(f.row);
      std::string value = shownValue(st, f, o);
      EXPECT_EQ(row.substr(size_t(f.column - 1), value.size()), value)
          << "field " << n << " of command " << r.command << "\n" << row;
      std::string label = f.label;
      // The seed's and the confidence value's labels stand apart from their values.
      if (label.empty() || n == 72 || n == 76) continue;
      EXPECT_EQ(row.substr(size_t(f.column - 1) - label.size(), label.size()), label)
          << "label of field " << n << "\n" << row;
    }
  }
}

TEST(OptionFieldTable, RangesAndEditors) {
  struct Case {
    int number;
    ui::FieldEditor editor;
    double lo, hi;
  } cases[] = {{1, ui::FieldEditor::Integer, 60, 255},
               {30, ui::FieldEditor::Integer, -9999, 9999},
               {39, ui::FieldEditor::Integer, 2, 100},
               {68, ui::FieldEditor::Integer, 1, 99},
               {70, ui::FieldEditor::LongInteger, 10, 20000},
               {71, ui::FieldEditor::Integer, 100, 20000},
               {72, ui::FieldEditor::LongInteger, -2147483647, 2147483647},
               {76, ui::FieldEditor::Real, 0, 100},
               {86, ui::FieldEditor::Real, 0, 1},
               {90, ui::FieldEditor::LongInteger, 1, 10000},
               {33, ui::FieldEditor::None, 0, 0},
               {12, ui::FieldEditor::None, 0, 0}};
  for (const auto& c : cases) {
    ui::OptionField f = ui::optionField(c.number, 2);
    EXPECT_EQ(f.editor, c.editor) << c.number;
    EXPECT_EQ(f.minimum, c.lo) << c.number;
    EXPECT_EQ(f.maximum, c.hi) << c.number;
  }
  EXPECT_EQ(ui::optionField(73, 1).kind, 21);
  EXPECT_EQ(ui::optionField(73, 2).last, 20);
  EXPECT_STREQ(ui::optionField(85, 2).label, "Power estimate : ");
  EXPECT_STREQ(ui::optionField(85, 3).label, "Type I error rate : ");
  EXPECT_EQ(ui::optionField(84, 3).row, 18);
}

// Field 3 on its own: the report file name.
struct ReportNameCase {
  const char* name;
  std::string typed;  // the new name (typed after clearing the old one)
  std::string message;
};

TEST(ReportFileName, BadNamesShowTheIoErrorAndEditAgain) {
  fs::path dir = fs::temp_directory_path() / ("odlg" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  const ReportNameCase cases[] = {
      {"Directory", (dir / "sub").string(),
       report::ioErrorText(report::ioCodeFromErrno(EISDIR))},
      {"MissingDirectory", (dir / "none/r.lst").string(), "File not found"},
      // Not even the superuser may create a file there.
      {"NoRights", "/sys/r.lst", report::ioErrorText(report::ioCodeFromErrno(EACCES))},
  };
  for (const auto& c : cases) {
    ASSERT_LE(c.typed.size(), 35u) << "temporary directory name too long for the field";
    std::string keys;
    for (int i = 0; i < 11; ++i) keys += "<Del>";
    keys += c.typed + "<Enter><Esc><Esc>";
    Harness run(keys);
    auto& st = run.state();
    core::OptionSet o = st.options;
    ui::runOptionField(st, o, 3);
    EXPECT_TRUE(run.sawText(c.message)) << c.name;
    EXPECT_EQ(o.reportFileName.str(), "ORDINEX.LST") << c.name;
  }
  fs::remove_all(dir);
}

TEST(ReportFileName, NewNameKeepsItsCaseAndIsCreatedOnF10) {
  fs::path dir = fs::temp_directory_path() / ("ordinex_dlg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string name = (dir / "Out.lst").string();
  ASSERT_LE(name.size(), 35u);
  std::string keys = "<Down><Down>";
  for (int i = 0; i < 11; ++i) keys += "<Del>";
  keys += name + "<F10>";
  Harness h(keys);
  auto& st = h.state();
  ui::runOptionDialog(st, 1, 11);
  EXPECT_EQ(st.options.reportFileName.str(), name);
  EXPECT_TRUE(fs::exists(name));
  EXPECT_NE(st.report.file, nullptr);
  if (st.report.file) std::fclose(st.report.file);
  st.report.file = nullptr;
  fs::remove_all(dir);
}

// Typed paths are the console's characters (the key script, like the
// terminal, turns ü into 0x81 and ñ into 0xA4); the host gets them as UTF-8.
TEST(ReportFileName, AccentedLettersReachTheHostAsUtf8) {
  fs::path dir = fs::temp_directory_path() / ("ordinex_gr_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Año");
  const std::string typedName = (dir / "Müll.lst").string();
  const std::string typedDirectory = (dir / "Año").string();
  ASSERT_LE(typedName.size(), 35u);
  std::string keys = "<Down><Down>";
  for (int i = 0; i < 11; ++i) keys += "<Del>";
  keys += typedName + "<F10>";
  Harness h(keys);
  auto& st = h.state();
  ui::runOptionDialog(st, 1, 11);
  EXPECT_EQ(st.options.reportFileName.str(), dir.string() + "/M\x81ll.lst");
  EXPECT_TRUE(fs::exists(typedName));
  if (st.report.file) std::fclose(st.report.file);
  st.report.file = nullptr;

  // The data directory field takes the directory as it exists on the host.
  Harness d(typedDirectory + "<Enter>");
  core::OptionSet o = d.state().options;
  o.dataDirectory.set("");
  ui::runOptionField(d.state(), o, 10);
  EXPECT_FALSE(d.sawText("Path not found"));
  EXPECT_EQ(o.dataDirectory.str(), dir.string() + "/A\xA4o");
  fs::remove_all(dir);
}

TEST(ReportFileName, TestingAnExistingFileLeavesItWhole) {
  fs::path p = fs::temp_directory_path() / ("ordinex_keep_" + std::to_string(::getpid()));
  std::ofstream(p) << "data that must survive\n";
  EXPECT_EQ(ui::testReportFileName(p.string()), 0);
  EXPECT_EQ(dialog_testing::readText(p.string()), "data that must survive\n");
  fs::path fresh = p.string() + ".new";
  EXPECT_EQ(ui::testReportFileName(fresh.string()), 0);
  EXPECT_FALSE(fs::exists(fresh));
  fs::remove(p);
}

TEST(DataDirectory, MustNameAnExistingDirectory) {
  fs::path dir = fs::temp_directory_path();
  EXPECT_EQ(ui::testDataDirectory(""), 0);
  EXPECT_EQ(ui::testDataDirectory(dir.string()), 0);
  EXPECT_EQ(ui::testDataDirectory(dir.string() + "/"), 0);
  EXPECT_EQ(ui::testDataDirectory("/no/such/dir"), 3);
  EXPECT_EQ(report::ioErrorText(3), "Path not found");

  Harness h("/no/such<Enter><Esc><Del><Del><Del><Del><Del><Del><Del><Del>/tmp<Enter>");
  auto& st = h.state();
  core::OptionSet o = st.options;
  ui::runOptionField(st, o, 10);
  EXPECT_TRUE(h.sawText("Path not found"));
  EXPECT_EQ(o.dataDirectory.str(), "/tmp");
}

TEST(PrinterDevice, APickedPortMustBePresent) {
  fs::path present = fs::temp_directory_path() / ("ordinex_lpt_" + std::to_string(::getpid()));
  std::ofstream(present) << "";
  ::setenv("ORDINEX_LPT1", "/no/such/port1", 1);
  ::setenv("ORDINEX_LPT2", "/no/such/port2", 1);
  ::setenv("ORDINEX_LPT3", present.c_str(), 1);
  {
    // The port already chosen (LPT1, absent here) does not block the way on.
    Harness h("<Enter>");
    core::OptionSet o = h.state().options;
    ui::runOptionField(h.state(), o, 5);
    EXPECT_FALSE(h.sawText("Invalid printer port"));
    EXPECT_EQ(o.printerDevice, 31);
  }
  {
    // LPT2 is refused and the list edited again; LPT3 is taken.
    Harness h("<Right><Down><Enter><Enter><Esc><Right><Down><Enter><Enter>");
    core::OptionSet o = h.state().options;
    ui::runOptionField(h.state(), o, 5);
    EXPECT_TRUE(h.sawText("Invalid printer port"));
    EXPECT_EQ(o.printerDevice, 33);
  }
  for (const char* v : {"ORDINEX_LPT1", "ORDINEX_LPT2", "ORDINEX_LPT3"}) ::unsetenv(v);
  fs::remove(present);
}

TEST(IncrementFields, ZeroIsRefused) {
  for (int field : {41, 83}) {
    Harness h("0<Enter><Esc><Del><Del><Del><Del>2<Enter>");
    auto& st = h.state();
    st.commandCode = 602;
    core::OptionSet o = st.options;
    ui::runOptionField(st, o, field);
    EXPECT_TRUE(h.sawText("The value must be different from zero")) << field;
    double v = field == 41 ? o.freqHistIncrement : o.simHistIncrement;
    EXPECT_DOUBLE_EQ(v, 2) << field;
  }
}

TEST(PathFields, TakeHostPathsAsTyped) {
  for (int field : {3, 10, 19}) {
    Harness h("<Home>./a-b_C/d9<Tab>");
    auto& st = h.state();
    st.ui.dialog.upperCase = true;  // as the dialog sets it before every field
    core::OptionSet o = st.options;
    o.reportFileName.set("");
    o.dataDirectory.set("");
    std::error_code ec;
    fs::remove_all("./a-b_C", ec);
    fs::create_directories(field == 10 ? "./a-b_C/d9" : "./a-b_C", ec);
    ui::runOptionField(st, o, field);
    std::string got = field == 3    ? o.reportFileName.str()
                      : field == 10 ? o.dataDirectory.str()
                                    : st.ui.dialog.keyboardFileName;
    EXPECT_EQ(got, "./a-b_C/d9") << field;
  }
  fs::remove_all("./a-b_C");
}

}  // namespace
