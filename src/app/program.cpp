/*
 * Carries the program from its command line to its exit code. runProgram parses the arguments,
 * finds the directories and chooses a terminal (a key script, or ncurses, optionally wrapped by a
 * recording terminal), then builds the ProgramState and calls runSession, which runs startUp, the
 * main loop and quitProgram. Each turn of the loop redraws the status line, lets the menu bar
 * choose an item and passes code menu*100+item to runCommand. runCommand clears the per-command
 * flags and checks that a file is open and that the variable lists exist before dispatchCommand
 * runs the command as an action, a whole-list procedure or a pair runner.
 */
#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/command_table.h"
#include "app/hot_keys.h"
#include "app/option_file.h"
#include "app/runner.h"
#include "app/program_directories.h"
#include "platform/ncurses_terminal.h"
#include "platform/recording_terminal.h"
#include "platform/script_terminal.h"
#include "data/dictionary.h"
#include "data/sorted_runs.h"
#include "report/destinations.h"
#include "report/indicator.h"
#include "report/io_errors.h"
#include "report/report_file.h"
#include "screen/screen.h"
#include "ui/dialog.h"
#include "ui/file_chooser.h"
#include "ui/menu_bar.h"
#include "ui/variable_chooser.h"

namespace app {

namespace {

void startUpBox(core::ProgramState& st) {
  auto& s = st.screen;
  const auto& c = s.colours;
  s.textAttr = screen::attr(screen::colour::White, c.reportBg);
  screen::clearArea(s, 1, 1, 80, s.lines, screen::colour::White, c.reportBg);
  // The box's interior starts at column 19 and is 43 columns wide; the loop below centres each
  // line in it.
  screen::openBox(s, 18, 6, 62, 20, screen::colour::White, c.desktopBg, 2);
  uint8_t a = screen::attr(screen::colour::White, c.desktopBg);
  screen::writeString(s, 34, 7, a, std::string("ORDINEX ") + versionText);
  static const char* const lines[] = {
      "Interactive statistics at the text console",
      "",
      "Descriptives, frequencies, crosstabs,",
      "means, t-tests, correlation, regression,",
      "nonparametric tests and resampling",
      "",
      "Release of 13 December 2026",
      "Written by the ORDINEX developers",
  };
  // The eight lines fill rows 9 to 16; a 41-character line starts at column 19 + (43 - 41) / 2 =
  // 20.
  int row = 9;
  for (const char* l : lines) {
    std::string t = l;
    screen::writeString(s, 19 + (43 - int(t.size())) / 2, row++, a, t);
  }
  screen::writeString(s, 27, 20, a, " Press any key to continue ");
  screen::cursorHidden(s);
  // The box stays for a second before any key is waited for.
  screen::delay(s, 1000);
  screen::waitForKey(s);
  screen::closeBox(s);
}

}  // namespace

void startUp(core::ProgramState& st, const CommandLine& cl) {
  st.compressedReportFile = cl.compact;
  st.extendedLines = cl.extended;
  st.monochromeSwitch = cl.monochrome;
  // "/M" chooses the colour set only; the display itself may still have 43/50 lines.
  st.screen.colours = screen::colourSet(st.screen.monochrome || cl.monochrome);
  st.openFileName.clear();
  // A program killed while it sorted beyond the budget left its runs behind.
  data::removeStaleRuns(st.programDirectory);
  data::setUpDataSet(st);
  st.dataSetOpen = false;
  st.run.selectionOn = 0;
  screen::cursorHidden(st.screen);
  ui::buildMenuEntries(st, cl.bootstrapMenu);
  st.currentMenu = 1;
  st.currentItem = 0;
  st.reportCursorX = st.reportCursorY = 1;

  // The load result is kept and not shown yet; loadOptionSet has already shown an open failure
  // itself.
  int pending = loadOptionSet(st);
  int reportCode = report::openReportFile(st, st.options.reportFileName.str());
  // Only one code is shown: the option file's result is shown when it is not 0, otherwise the
  // report file's.
  report::checkIo(st, pending != 0 ? pending : reportCode);

  startUpBox(st);
  // The lines mode is set after the start-up box has closed; the clearing below then uses the new
  // s.lines.
  if (cl.extended) screen::setLinesMode(st.screen);
  auto& s = st.screen;
  s.textAttr = screen::attr(screen::colour::White, s.colours.reportBg);
  screen::clearArea(s, 1, 1, 80, s.lines, screen::colour::White, s.colours.reportBg);
  // Blank bars are drawn on the top and bottom rows in the status colours.
  screen::writeString(s, 1, 1, s.colours.statusAttr, std::string(80, ' '));
  screen::writeString(s, 1, s.lines, s.colours.statusAttr, std::string(80, ' '));
  screen::cursorHidden(s);
  if (st.options.outputToPrinter) report::openPrinter(st, st.options.printerDevice);
  // The menu bar hands the hook every key it reads: only its extended codes are
  // hot keys there, since the dialogs' raw scan codes are also the codes of ";",
  // "<", "=" and "C".
  st.hotKeyHook = [&st](int k, int m, int i) {
    if (k >= screen::key::ExtendedBase) hotKeyHook(st, k, m, i);
  };
  st.dialogHotKeyHook = [&st](int k, int m, int i) { hotKeyHook(st, k, m, i); };
  st.run.showFreeMemory = [](core::ProgramState& p) { drawFreeMemory(p); };
  // During start-up the window runs from row 1; the main loop moves its top to row 2.
  s.windowTop = 1;
  s.windowBottom = s.lines - 1;
}

void drawFreeMemory(core::ProgramState& st) {
  auto& s = st.screen;
  const auto& c = s.colours;
  // Free memory in K; a budget beyond 9999K is shown in M so it keeps its 5 columns.
  size_t freeK = st.memory.freeBytes() / 1024;
  const char* unit = "K";
  if (freeK > 9999) {
    freeK /= 1024;
    unit = "M";
  }
  // The value is capped at 9999 and padded to four characters, so 512 free K shows " 512K" and
  // 20000K shows "  19M" (20000 / 1024 = 19), in columns 62 to 66.
  std::string kb = std::to_string(std::min<size_t>(freeK, 9999));
  kb.insert(0, 4 - kb.size(), ' ');
  screen::writeString(s, 62, s.lines, screen::attr(c.highlightFg, c.panelBg), kb + unit);
}

void drawStatusLine(core::ProgramState& st) {
  auto& s = st.screen;
  const auto& c = s.colours;
  std::string legend = "-Help    -Browse    -Variables";
  // Padding to 77 characters fills columns 4 to 80, clearing the old text; the main loop writes
  // the key names F1, F2 and F3 into the gaps.
  legend.resize(77, ' ');
  screen::writeString(s, 4, s.lines, c.statusAttr, legend);
  drawFreeMemory(st);
  std::string name = st.openFileName;
  // Only the last 12 characters are kept, right-aligned in columns 68 to 79:
  // "/home/u/data/survey.sav" shows "a/survey.sav".
  if (name.size() > 12) name = name.substr(name.size() - 12);
  name.insert(0, 12 - name.size(), ' ');
  screen::writeString(s, 68, s.lines, screen::attr(c.panelFg, c.panelBg), name);
}

bool checkPreconditions(core::ProgramState& st, int listsNeeded) {
  // Keyboard mode passes without an open file. On failure the file chooser opens and false is
  // returned, so the chosen command does not run.
  if (!st.dataSetOpen && !st.keyboardMode) {
    report::showErrorWindow(st, "No open file");
    ui::restoreMenuScreen(st);
    ui::openFileCommand(st);
    return false;
  }
  // Counts the lists holding at least one variable; listsNeeded 2 asks for both the x and y lists.
  int lists = (st.data.xList.count > 0 ? 1 : 0) + (st.data.yList.count > 0 ? 1 : 0);
  if (lists < listsNeeded) {
    report::showErrorWindow(st, "Missing variable definition");
    ui::restoreMenuScreen(st);
    ui::chooseVariables(st);
    return false;
  }
  return true;
}


void dispatchCommand(core::ProgramState& st) {
  const CommandSpec* c = findCommand(st.commandCode);
  if (c == nullptr) {
    // A menu left without an item runs nothing; the pulled-down menu goes all the same.
    ui::restoreMenuScreen(st);
    return;
  }
  // isAvailable decides; on false, the menu screen is restored before the message window opens.
  if (!isAvailable(*c)) {
    ui::restoreMenuScreen(st);
    report::showErrorWindow(st, "This procedure is not available yet");
    return;
  }
  switch (c->kind) {
    // A run function is used when there is one, else the option dialog for the command's fields,
    // else nothing but the menu restore.
    case CommandKind::Action:
      if (c->run) c->run(st);
      else if (c->firstField != 0) ui::runOptionDialog(st, c->firstField, c->lastField);
      else ui::restoreMenuScreen(st);
      break;
    // Without a dialog the cancel flag is cleared, so only beforeRun can still set it; beforeRun
    // runs before the flag is tested and so can stop the run.
    case CommandKind::WholeList:
      if (c->firstField != 0) {
        ui::runOptionDialog(st, c->firstField, c->lastField);
      } else {
        st.dialogCancelled = false;
        ui::restoreMenuScreen(st);
      }
      if (c->beforeRun) c->beforeRun(st);
      if (st.dialogCancelled) break;
      // The flag is set only once the run goes ahead; runCommand clears it before the next
      // command.
      if (c->stringsAdmitted) st.stringVariablesAllowed = true;
      c->run(st);
      break;
    // A pair runner has no precondition beyond beforeRun; runPairs shows its dialog itself.
    case CommandKind::PairRunner:
      if (c->beforeRun) c->beforeRun(st);
      runPairs(st, *c);
      break;
  }
}

void runCommand(core::ProgramState& st, core::CommandCode code) {
  // These flags and the last error key are cleared for each command so that none carries over from
  // the one before.
  st.abortFlag = st.stringVariablesAllowed = st.outOfMemoryFlag = false;
  st.lastErrorKey = 0;
  st.commandCode = code;
  const CommandSpec* command = findCommand(code);
  // An unknown code needs no lists and goes straight to dispatchCommand, which restores the menu
  // screen.
  const int lists = command ? command->listsNeeded : 0;
  if (lists == 0 || checkPreconditions(st, lists)) dispatchCommand(st);
}

void runMainLoop(core::ProgramState& st) {
  auto& s = st.screen;
  do {
    // Keyboard mode lists the two keyboard variables; an open file keeps its
    // own browse order (hidden system variables are not listed).
    if (!st.dataSetOpen) {
      st.data.dict.browseOrder[1] = 1;
      st.data.dict.browseOrder[2] = 2;
    }
    // The lists are rebuilt on each turn so that any change made by the last command is seen.
    if (st.dataSetOpen) data::buildVarLists(st);
    drawStatusLine(st);
    s.windowTop = 2;
    s.windowBottom = s.lines - 1;
    const auto& c = s.colours;
    uint8_t keyAttr = screen::attr(c.highlightFg, c.panelBg);
    screen::writeString(s, 1, s.lines, keyAttr, " F1");
    screen::writeString(s, 11, s.lines, keyAttr, "F2");
    screen::writeString(s, 22, s.lines, keyAttr, "F3");
    // The menu bar works on ints; the choice is stored back as bytes and also becomes the starting
    // point of the next turn.
    int menu = st.currentMenu, item = st.currentItem;
    ui::selectMenuItem(st, menu, item);
    st.currentMenu = uint8_t(menu);
    st.currentItem = uint8_t(item);
    screen::gotoCell(s, st.reportCursorX, st.reportCursorY);
    // Menu 3, item 2 gives code 302. Menu 1, item 5 gives 105, which still goes through runCommand
    // once before the loop test ends the session.
    runCommand(st, core::CommandCode(st.currentMenu * 100 + st.currentItem));
    // The cursor is saved so the next command's report output continues where this one stopped.
    st.reportCursorX = s.cursorX;
    st.reportCursorY = s.cursorY;
    screen::cursorHidden(s);
    drawFreeMemory(st);
    report::showIndicator(st, "", s.colours.statusAttr);
  } while (!(st.currentMenu == 1 && st.currentItem == 5));
}

void quitProgram(core::ProgramState& st) {
  // The report file, printer and data source are closed first; the terminal is shut down last,
  // after the screen is restored.
  report::closeReportFile(st);
  report::closePrinter(st);
  data::closeDataSource(st);
  auto& s = st.screen;
  s.windowTop = 1;
  // The whole screen, including the last row, is opened for the final clear.
  s.windowBottom = s.lines;
  closeOptionFile(st);
  // The temporary file is removed by name; a failure, such as a missing file, is ignored.
  std::remove((st.programDirectory + "ORDINEX.TMP").c_str());
  screen::restoreTextMode(s);
  screen::clearArea(s, 1, 1, 80, s.lines, screen::colour::LightGrey, screen::colour::Black);
  screen::cursorNormal(s);
  if (s.terminal) s.terminal->shutdown();
}

namespace {

// The terminal that plays the key script, or null after telling why it
// cannot.
std::unique_ptr<platform::Terminal> openKeyScript(const CommandLine& cl) {
  // The key script is read whole, parsed into tokens and handed to a script terminal; each failure
  // is printed to stderr and gives null, which runProgram turns into exit code 2.
  std::error_code ec;
  std::ifstream in(cl.keysFile, std::ios::binary);
  // A directory or unreadable path is refused before any parsing.
  if (!std::filesystem::is_regular_file(cl.keysFile, ec) || !in) {
    std::fprintf(stderr, "ordinex: cannot read key script \"%s\"\n", cl.keysFile.c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::deque<platform::ScriptToken> tokens;
  std::string error;
  if (!platform::parseKeyScript(text.str(), tokens, error)) {
    std::fprintf(stderr, "ordinex: %s: %s\n", cl.keysFile.c_str(), error.c_str());
    return nullptr;
  }
  auto script = std::make_unique<platform::ScriptTerminal>(std::move(tokens), cl.screenFile);
  // The script terminal reports its own set-up failure through error() rather than by throwing.
  if (!script->error().empty()) {
    std::fprintf(stderr, "ordinex: %s\n", script->error().c_str());
    return nullptr;
  }
  return script;
}

// Start-up, the main loop and the clean-up; 3 when a key script ran out of keys.
int runSession(core::ProgramState& st, const CommandLine& cl) {
  // A key script that ends inside start-up or the loop still reaches quitProgram; exceptions other
  // than InputEnded are not caught here.
  int code = 0;
  try {
    startUp(st, cl);
    runMainLoop(st);
  } catch (const platform::InputEnded&) {
    code = 3;
  }
  try {
    quitProgram(st);
  } catch (const platform::InputEnded&) {
    // An error window during the clean-up found no key left: finish without it.
    code = 3;
  }
  return code;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
  // Exit codes: 2 for an unusable command line, key script or record file, 1 for unusable
  // directories or an unusable ncurses terminal, 0 for help and version, otherwise the session's
  // code.
  CommandLine cl = parseCommandLine(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "ordinex: %s\n%s", cl.error.c_str(), usageText().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("ORDINEX %s\n", versionText);
    return 0;
  }
  ProgramDirectories dirs = locateDirectories(currentEnvironment());
  // The per-user directory is prepared only for an installed program, and only when locating the
  // directories gave no error.
  if (dirs.error.empty() && !dirs.installed.empty()) dirs.error = preparePerUserDirectory(dirs);
  if (!dirs.error.empty()) {
    std::fprintf(stderr, "ordinex: %s\n", dirs.error.c_str());
    return 1;
  }
  std::unique_ptr<platform::Terminal> terminal;
  bool headless = !cl.keysFile.empty();
  if (headless && !(terminal = openKeyScript(cl))) return 2;
  // Opened after the key script is read (it may be the same file) and before
  // the terminal takes the screen, so that a failure can be told.
  std::FILE* record = nullptr;
  // "wb" truncates an existing record file.
  if (!cl.recordFile.empty() && !(record = std::fopen(cl.recordFile.c_str(), "wb"))) {
    std::fprintf(stderr, "ordinex: cannot write the record file \"%s\"\n", cl.recordFile.c_str());
    return 2;
  }
  if (!headless) {
    auto real = std::make_unique<platform::NcursesTerminal>();
    if (!real->ok()) {
      std::fprintf(stderr, "%s\n", real->error().c_str());
      if (record) std::fclose(record);
      return 1;
    }
    terminal = std::move(real);
  }
  // The recording terminal wraps whichever terminal was chosen and receives the open record file.
  if (record)
    terminal = std::make_unique<platform::RecordingTerminal>(std::move(terminal), record);
  auto st = std::make_unique<core::ProgramState>();
  st->headless = headless;
  st->programDirectory = dirs.program;
  st->helpDirectory = dirs.help;
  // The screen keeps a raw pointer; `terminal` was declared before `st`, so it is destroyed after
  // the state that uses it.
  screen::initScreen(st->screen, terminal.get(), false);
  return runSession(*st, cl);
}

}  // namespace app
