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

// Options unlike the shipped ones, so that no value is blank or zero.
void distinctOptions(core::ProgramState& st) {
  core::OptionSet& o = st.options;
  o.mwGroup1 = 11, o.mwGroup2 = 12, o.medianGroup1 = 13, o.medianGroup2 = 14;
  o.ttestGroup1 = 15, o.ttestGroup2 = 16, o.onewayRangeLow = 17, o.onewayRangeHigh = 18;
  o.mosesGroup1 = 19, o.mosesGroup2 = 20, o.mosesOutliers = 21, o.ksGroup1 = 22;
  o.ksGroup2 = 23, o.kwRangeLow = 24, o.kwRangeHigh = 25, o.simSampleSize = 500;
  o.simSeed = 777, o.freqHistMinimum = 1.5, o.freqHistIncrement = 2.25;
  o.simHistMinimum = 3.5, o.simHistIncrement = 4.25, o.simConfidenceLevel = 90;
  o.crosstabTableType = 1, o.missingPairwise = 1, o.freqVertical = 1, o.simVertical = 1;
  // Without a data set a variable name would be refused; the operators stand alone.
  o.cond1Operator.set(">="), o.cond2Operator.set("<>");
  o.condJoin = 1, o.printerInit.set("<27>E"), o.dataDirectory.set("/tmp");
  o.ttestIndependent = 1;
  st.ui.dialog.keyboardFileName = "KEYS";
}

// Walking through a dialog with Tab, every field's editor opens on the value
// the dialog showed when it opened, at the same place: the text there starts
// as it did and its first cell is in the input colour.
TEST(DialogLayout, EveryEditorOpensOnTheValueItsDialogShows) {
  for (const Range& r : dialogRanges()) {
    std::string keys;
    for (int n = r.first; n <= r.last; ++n) keys += "<F1><Tab>";
    Harness h(keys + "<Esc>");
    auto& st = h.state();
    st.commandCode = core::CommandCode(r.command);
    distinctOptions(st);
    std::vector<std::string> opened;  // the screen rows as the dialog opened
    std::vector<int> seen;
    const uint8_t input = screen::attr(st.screen.colours.inputFg, st.screen.colours.panelBg);
    st.dialogHotKeyHook = [&](int, int, int) {
      const int n = st.ui.dialog.currentField;
      seen.push_back(n);
      const ui::OptionField f = ui::optionField(n, ui::simulationItem(st));
      if (opened.empty())
        for (int row = 1; row <= 25; ++row) opened.push_back(screen::rowText(st.screen, row));
      // The value as shown: up to a gap of two blanks or the frame.
      std::string was = opened[size_t(f.row - 1)].substr(size_t(f.column - 1));
      was = report::trimBlanks(was.substr(0, std::min(was.find("  "), was.find("\xE2"))));
      const std::string now = h.row(f.row).substr(size_t(f.column - 1));
      EXPECT_EQ(now.substr(0, was.size()), was) << "field " << n << " of command " << r.command;
      EXPECT_EQ(st.screen.cells[size_t((f.row - 1) * 80 + f.column - 1)].attr, input)
          << "field " << n << " of command " << r.command;
    };
    ui::runOptionDialog(st, r.first, r.last);
    EXPECT_FALSE(seen.empty()) << r.command;
  }
}

// Each range-checked field refuses one past its limit with the range in the
// message and keeps the limit itself; the limits are those the dialogs document.
TEST(OptionFieldRanges, LimitTakenAndOnePastRefused) {
  struct Case {
    int field, command;
    const char* past;    // typed first: refused
    const char* limit;   // typed next: kept
    const char* message;
  } cases[] = {
      {1, 102, "59", "60", "Illegal value - Valid range 60 to 255"},
      {1, 102, "256", "255", "Illegal value - Valid range 60 to 255"},
      {39, 302, "1", "2", "Illegal value - Valid range 2 to 100"},
      {45, 302, "101", "100", "Illegal value - Valid range 2 to 100"},
      {68, 401, "0", "99", "Illegal value - Valid range 1 to 99"},
      {94, 404, "0", "1", "Illegal value - Valid range 1 to 99"},
      {71, 602, "99", "100", "Illegal value - Valid range 100 to 20000"},
      {70, 602, "20001", "20000", "Illegal value - Valid range 10 to 20000"},
      {70, 602, "9", "10", "Illegal value - Valid range 10 to 20000"},
      {90, 505, "10001", "10000", "Illegal value - Valid range 1 to 10000"},
      {76, 602, "100.01", "100", "The value must be between .00    and 100.0  "},
      {86, 603, "1.0001", "1", "The value must be between .00    and 1.00  "},
  };
  for (const auto& c : cases) {
    const std::string clear = "<Home><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>";
    Harness h(clear + c.past + "<Enter><Esc>" + clear + c.limit + "<Enter>");
    auto& st = h.state();
    st.commandCode = core::CommandCode(c.command);
    core::OptionSet o = st.options;
    ui::runOptionField(st, o, c.field);
    EXPECT_TRUE(h.sawText(c.message)) << c.field << " " << c.past;
    ui::OptionField f = ui::optionField(c.field, ui::simulationItem(st));
    const char* p = reinterpret_cast<const char*>(&o) + f.offset;
    double kept = 0;
    if (f.editor == ui::FieldEditor::Real) std::memcpy(&kept, p, 8);
    else if (f.size == 2) { int16_t v; std::memcpy(&v, p, 2); kept = v; }
    EXPECT_EQ(kept, std::stod(c.limit)) << c.field;
  }
  // A group value is -9999..9999 and five columns wide, so one past the limit
  // cannot be typed: the sixth character is not taken.
  for (const char* typed : {"-9999", "-10000"}) {
    Harness h(std::string("<Home><Del><Del><Del><Del><Del>") + typed + "<Enter>");
    core::OptionSet o = h.state().options;
    ui::runOptionField(h.state(), o, 30);
    EXPECT_EQ(o.mwGroup1, typed[2] == '9' ? -9999 : -1000) << typed;
  }
}

// The estimator field of the univariate simulation picks among the univariate
// estimators into its own byte; the other simulations pick the pair estimators.
TEST(OptionFieldRanges, EstimatorFieldFollowsTheMenuItem) {
  for (int item = 1; item <= 3; ++item) {
    Harness h("<Right><Down><Enter><Enter>");
    auto& st = h.state();
    st.commandCode = core::CommandCode(600 + item);
    core::OptionSet o = st.options;
    o.simEstimator = 1;
    o.simUnivariateEstimator = 21;
    ui::runOptionField(st, o, 73);
    EXPECT_EQ(o.simUnivariateEstimator, item == 1 ? 22 : 21) << item;
    EXPECT_EQ(o.simEstimator, item == 1 ? 1 : 2) << item;
    EXPECT_TRUE(h.sawText(item == 1 ? "Variance" : "Kendall's Tau-b")) << item;
  }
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
