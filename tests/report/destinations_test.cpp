#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <utility>

#include "report/destinations.h"
#include "report/indicator.h"
#include "report/io_errors.h"
#include "report/report_file.h"
#include "report/report_writer.h"
#include "session.h"

using report_test::readFile;
using report_test::Session;

namespace {

const std::string diskFull = "Disk full - Press <ESC>";
const std::string notReady = "Printer not ready - Press <ESC> or <RETURN>";

void usePrinter(Session& t, int port, const std::string& path) {
  std::string var = "ORDINEX_LPT" + std::to_string(port);
  setenv(var.c_str(), path.c_str(), 1);
  t.st->options.outputToPrinter = 1;
  t.st->options.printerDevice = uint8_t(30 + port);
  report::openPrinter(*t.st, 30 + port);
}

// Files written from now on take only `bytes` more bytes (beyond that a write
// fails with EFBIG) until lift() or the end of the scope.
struct FileSizeLimit {
  rlimit old{};
  void (*oldSignal)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  void lift() { setrlimit(RLIMIT_FSIZE, &old); }
  // The room comes back while the user looks at the error window.
  void liftAtPrompt(Session& t) {
    t.st->screen.idleHook = [this, &t] {
      t.prompts.push_back(t.promptText());
      lift();
    };
  }
  ~FileSizeLimit() {
    lift();
    std::signal(SIGXFSZ, oldSignal);
  }
};

void useFile(Session& t, const std::string& path) {
  t.st->options.outputToDisk = 1;
  ASSERT_EQ(report::openReportFile(*t.st, path), 0);
}

TEST(ScreenDestination, LongLineShows79ColumnsButFileAndPrinterGetItAll) {
  Session t;
  useFile(t, t.path("r.lst"));
  report_test::writeFile(t.path("lpt"), "");
  usePrinter(t, 1, t.path("lpt"));
  std::string line;
  for (int i = 0; i < 10; ++i) line += "0123456789";
  report::writeReportLine(*t.st, line);
  EXPECT_EQ(t.row(2), line.substr(0, 79) + " ");
  EXPECT_EQ(t.st->screen.cursorX, 1);
  EXPECT_EQ(t.st->screen.cursorY, 3);
  // read while the file is still open: each line is on disk once written
  EXPECT_EQ(readFile(t.path("r.lst")), line + "\n");
  EXPECT_EQ(readFile(t.path("lpt")), line + "\r\n");
  EXPECT_TRUE(t.prompts.empty());
}

TEST(ScreenDestination, PiecesLineEndsAndTheCursorColumn) {
  Session t;
  report::writeReport(*t.st, "ab");
  report::writeReport(*t.st, "cd");
  report::writeReportLine(*t.st, "ef");
  EXPECT_EQ(t.row(2).substr(0, 7), "abcdef ");
  // CR LF inside a short text act as usual
  report::sendToScreen(*t.st, "x\r\ny", true);
  EXPECT_EQ(t.row(3).substr(0, 2), "x ");
  EXPECT_EQ(t.row(4).substr(0, 2), "y ");
  // past column 79 only a CR LF pair gets through, and ends the screen line
  report::sendToScreen(*t.st, std::string(85, 'a') + "\rz\r\nb", false);
  EXPECT_EQ(t.row(5), std::string(79, 'a') + " ");
  EXPECT_EQ(t.row(6).substr(0, 2), "b ");
  // a text starting in column 70 shows ten characters
  t.st->screen.cursorX = 70;
  t.st->screen.cursorY = 8;
  report::sendToScreen(*t.st, "0123456789ABCDE", true);
  EXPECT_EQ(t.row(8).substr(69), "0123456789 ");
  EXPECT_EQ(t.st->screen.cursorY, 9);
}

TEST(ScreenDestination, ScrollsInsideTheWindowOnly) {
  Session t;
  auto& s = t.st->screen;
  s.textAttr = 0x1F;
  screen::writeString(s, 1, 1, 0x70, "status top");
  screen::writeString(s, 1, 25, 0x70, "status bottom");
  for (int i = 1; i <= 30; ++i) report::writeReportLine(*t.st, "L" + std::to_string(i));
  // 30 lines through 23 rows: L9..L30 on rows 2..23, the cursor on the blank row 24
  EXPECT_EQ(t.row(2).substr(0, 3), "L9 ");
  EXPECT_EQ(t.row(23).substr(0, 4), "L30 ");
  EXPECT_EQ(t.row(24), std::string(80, ' '));
  EXPECT_EQ(screen::cellAt(s, 1, 24).attr, 0x1F);
  EXPECT_EQ(s.cursorY, 24);
  EXPECT_EQ(t.row(1).substr(0, 10), "status top");
  EXPECT_EQ(t.row(25).substr(0, 13), "status bottom");
}

TEST(ReportFile, CompactLinesEndWithCarriageReturnAlone) {
  Session t;
  t.st->compressedReportFile = true;
  useFile(t, t.path("c.lst"));
  const std::vector<std::string> lines = {"MEANS", "     Mean    12.500      Std dev      3.25",
                                          std::string(40, '-'), ""};
  for (const auto& l : lines) report::writeReportLine(*t.st, l);
  std::string coded = readFile(t.path("c.lst"));
  EXPECT_EQ(coded.find('\n'), std::string::npos);
  std::vector<std::string> back;
  size_t from = 0;
  for (size_t cr; (cr = coded.find('\r', from)) != std::string::npos; from = cr + 1)
    back.push_back(report::expandReportLine(coded.substr(from, cr - from),
                                            report::reportAlphabetA, report::reportAlphabetB));
  EXPECT_EQ(back, lines);
  EXPECT_LT(coded.size(), 60u);
}

// The report file is UTF-8 with LF line ends: what each run of writes leaves
// in it. The UTF-8 forms are those of the Unicode box-drawing block for the
// code page's 0xDA, 0xC4, 0xBF, 0xB3 and 0xC5, and of Latin-1 for 0x84 (ä).
TEST(ReportFile, HostTextWithLfLineEnds) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, bool>> writes;  // text, as a whole line
    std::string file;
  } cases[] = {
      {"box line", {{"\xDA\xC4\xBF \xB3\xC5 \x84", true}}, "┌─┐ │┼ ä\n"},
      {"CR LF inside a line", {{"\r\nDESCRIPTIVE\r\n", true}}, "\nDESCRIPTIVE\n\n"},
      {"pieces", {{"ab", false}, {"cd", true}}, "abcd\n"},
      {"CR LF split over two pieces", {{"a\r", false}, {"\nb", true}}, "a\nb\n"},
      {"a lone CR stays", {{"a\rb", true}}, "a\rb\n"},
      {"a held CR not followed by LF", {{"a\r", false}, {"b", true}}, "a\rb\n"},
      {"an empty piece keeps the CR held", {{"a\r", false}, {"", false}, {"\n", true}},
       "a\n\n"},
      {"form feed", {{"\f", true}}, "\f\n"},
  };
  for (const auto& c : cases) {
    Session t;
    useFile(t, t.path("r.lst"));
    for (const auto& [text, whole] : c.writes) {
      if (whole) report::writeReportLine(*t.st, text);
      else report::writeReport(*t.st, text);
    }
    EXPECT_EQ(readFile(t.path("r.lst")), c.file) << c.name;
  }
  // A CR still held when the file is closed is not lost.
  Session t;
  useFile(t, t.path("r.lst"));
  report::writeReport(*t.st, "end\r");
  report::closeReportFile(*t.st);
  EXPECT_EQ(readFile(t.path("r.lst")), "end\r");
}

// The compact file and the printer keep the code page bytes. Compact coding of
// "\xC4\xC4\xC4\xC4 \xB3" by hand: a run of four 0xC4 (run code 6, then
// 4 + 32), the blank (no pair: 0xB3 is not in alphabet B), 0xB3 quoted by a 0,
// the CR kept and the LF dropped.
TEST(ReportFile, CompactFileAndPrinterKeepTheCodePage) {
  const std::string line = "\xC4\xC4\xC4\xC4 \xB3";
  Session t;
  t.st->compressedReportFile = true;
  useFile(t, t.path("c.lst"));
  report_test::writeFile(t.path("lpt"), "");
  usePrinter(t, 1, t.path("lpt"));
  report::writeReportLine(*t.st, line);
  EXPECT_EQ(readFile(t.path("c.lst")), std::string("\x06$ \x00\xB3\r", 6));
  EXPECT_EQ(readFile(t.path("lpt")), line + "\r\n");
}

TEST(ReportFile, CreatedEmptyEachTimeAndPlainAsciiOnRequest) {
  Session t;
  report_test::writeFile(t.path("r.lst"), "old report");
  useFile(t, t.path("r.lst"));
  EXPECT_EQ(readFile(t.path("r.lst")), "");
  EXPECT_EQ(readFile(t.path("r.BAK")), "old report");
  t.st->options.extendedAscii = 0;
  report::writeReportLine(*t.st, "\xDA\xC4\xBF \x84");
  EXPECT_EQ(readFile(t.path("r.lst")), "+-+ a\n");
  EXPECT_EQ(t.row(2).substr(0, 5), "+-+ a");
  // a new name: the old file keeps its lines, the new one starts empty
  useFile(t, t.path("s.lst"));
  report::writeReportLine(*t.st, "next");
  EXPECT_EQ(readFile(t.path("r.lst")), "+-+ a\n");
  EXPECT_EQ(readFile(t.path("s.lst")), "next\n");
}

TEST(ReportFile, BackupNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"ORDINEX.LST", "ORDINEX.BAK"}, {"REPORT", "REPORT.BAK"},
      {"a.b/REPORT", "a.b/REPORT.BAK"}, {"out/x.tar.lst", "out/x.tar.BAK"},
      {".hidden", ".hidden.BAK"},       {"R.BAK", "R.BAK"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(report::reportBackupName(name), backup);
}

TEST(ReportFile, PreviousReportKeptAsBackup) {
  Session t;
  // an older backup gives way to the report of the last run
  report_test::writeFile(t.path("r.lst"), "yesterday");
  report_test::writeFile(t.path("r.BAK"), "the day before");
  useFile(t, t.path("r.lst"));
  report::writeReportLine(*t.st, "today");
  EXPECT_EQ(readFile(t.path("r.BAK")), "yesterday");
  // an empty report does not replace a backup
  report_test::writeFile(t.path("r.lst"), "");
  useFile(t, t.path("r.lst"));
  EXPECT_EQ(readFile(t.path("r.BAK")), "yesterday");
  // a name without extension
  report_test::writeFile(t.path("plain"), "kept");
  useFile(t, t.path("plain"));
  EXPECT_EQ(readFile(t.path("plain.BAK")), "kept");
  // a report named like its own backup is started afresh, as before
  report_test::writeFile(t.path("s.BAK"), "own");
  useFile(t, t.path("s.BAK"));
  EXPECT_EQ(readFile(t.path("s.BAK")), "");
}

TEST(ReportFile, BackupThatCannotBeMadeLeavesTheReportAlone) {
  Session t;
  report_test::writeFile(t.path("r.lst"), "precious");
  // a directory stands where the backup would go
  std::filesystem::create_directory(t.path("r.BAK"));
  EXPECT_NE(report::openReportFile(*t.st, t.path("r.lst")), 0);
  EXPECT_EQ(readFile(t.path("r.lst")), "precious");
  EXPECT_EQ(t.st->report.file, nullptr);
}

TEST(ReportFile, DiskFullRetriesOnAnyKeyAndEscapeTurnsDiskOutputOff) {
  Session t("x<Esc>");
  useFile(t, "/dev/full");
  report::writeReportLine(*t.st, "first");
  EXPECT_EQ(t.prompts, (std::vector<std::string>{diskFull, diskFull}));
  EXPECT_EQ(t.st->options.outputToDisk, 0);
  EXPECT_EQ(t.st->lastErrorKey, 27);
  // the program goes on: no more prompts (the key script is empty), the screen still gets lines
  EXPECT_NO_THROW(report::writeReportLine(*t.st, "second"));
  EXPECT_EQ(t.row(2).substr(0, 6), "first ");
  EXPECT_EQ(t.row(3).substr(0, 7), "second ");
  // the error window left the screen as it was
  EXPECT_EQ(t.row(11), std::string(80, ' '));
}

TEST(ReportFile, LineCutShortIsCompletedNotRepeatedOnRetry) {
  Session t("<Enter>");
  useFile(t, t.path("r.lst"));
  t.st->compressedReportFile = false;
  {
    // the disk takes five bytes, then is full until the user has answered
    FileSizeLimit limit(5);
    limit.liftAtPrompt(t);
    report::writeReportLine(*t.st, "abcdefgh");
  }
  EXPECT_EQ(t.prompts, std::vector<std::string>{"I/O Error #" + std::to_string(EFBIG)});
  EXPECT_EQ(readFile(t.path("r.lst")), "abcdefgh\n");
  EXPECT_EQ(t.st->options.outputToDisk, 1);
}

TEST(ReportFile, NoFileOpenAndNoName) {
  {
    Session t("<Esc>");
    t.st->options.outputToDisk = 1;
    EXPECT_NE(report::openReportFile(*t.st, t.path("missing/r.lst")), 0);
    report::writeReportLine(*t.st, "x");
    EXPECT_EQ(t.prompts, std::vector<std::string>{"File not open"});
    EXPECT_EQ(t.st->options.outputToDisk, 0);
  }
  {
    // an empty name on a real terminal: nothing is written and nothing is asked
    Session t;
    useFile(t, "");
    EXPECT_NO_THROW(report::writeReportLine(*t.st, "x"));
    EXPECT_EQ(t.st->ioResult, 0);
  }
  {
    // in a headless run the report goes to standard output
    Session t;
    t.st->headless = true;
    useFile(t, "");
    testing::internal::CaptureStdout();
    report::writeReportLine(*t.st, "to stdout");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");
  }
}

TEST(ReportEnd, HyphensOrFormFeedAndTheIndicatorCleared) {
  Session t;
  useFile(t, t.path("r.lst"));
  t.st->options.outputWidth = 10;
  report::showIndicator(*t.st, "WAIT", 0x70);
  EXPECT_EQ(t.row(1).substr(72), "    WAIT");
  report::reportEnd(*t.st);
  EXPECT_EQ(t.row(1).substr(72), std::string(8, ' '));
  t.st->options.printerFormFeed = 1;
  report::reportEnd(*t.st);
  EXPECT_EQ(readFile(t.path("r.lst")), "----------\n\f\n");
}

TEST(Indicator, EscapeWaitingSetsTheAbortFlag) {
  Session t("<Interrupt>");
  t.st->abortFlag = false;
  report::showIndicator(*t.st, "123456789", 0x70);
  EXPECT_EQ(t.row(1).substr(72), "23456789");
  EXPECT_TRUE(t.st->abortFlag);
  // nothing waiting: the flag stays as it is
  report::showIndicator(*t.st, "SORT  ", 0x70);
  EXPECT_TRUE(t.st->abortFlag);
  EXPECT_EQ(t.row(1).substr(72), "  SORT  ");
}

TEST(Printer, InitialisationStringEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"<27>E", "\x1B" "E"}, {"a<x>b", "ab"},      {"a<65>b", "aAb"}, {"<321>", "A"},
      {"<27", "\x1B"},       {"<>z", "z"},         {"<12345>", "\xD2>"},  // 1234 mod 256 = 210
      {"plain", "plain"},    {"<1<2>", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(report::expandPrinterInit(in), out) << in;

  Session t;
  t.st->options.printerInit.set("<27>E<x>");
  report_test::writeFile(t.path("lpt"), "");
  usePrinter(t, 2, t.path("lpt"));
  report::writeReportLine(*t.st, "x");
  EXPECT_EQ(readFile(t.path("lpt")), "\x1B" "Ex\r\n");
}

TEST(Printer, LineFeedsOffAndFormFeedKey) {
  Session t;
  useFile(t, t.path("r.lst"));
  report_test::writeFile(t.path("lpt"), "");
  usePrinter(t, 1, t.path("lpt"));
  t.st->options.printerLineFeed = 0;
  report::writeReportLine(*t.st, "ab");
  report::writeReportLine(*t.st, "cd");
  report::formFeedPrinter(*t.st);
  EXPECT_EQ(readFile(t.path("lpt")), "ab\rcd\r\f");
  EXPECT_EQ(readFile(t.path("r.lst")), "ab\ncd\n");
}

TEST(Printer, StatusDecoding) {
  const std::pair<int, int> cases[] = {{0x90, 0}, {0xD0, 0}, {0x30, 1}, {0xB0, 1},
                                       {0x00, 2}, {0x88, 2}, {0x10, 3}, {0x98, 4}};
  for (auto [byte, status] : cases) EXPECT_EQ(report::decodePrinterStatus(uint8_t(byte)), status);
}

// The status hook stands in for the hardware: a list of status bytes, the last repeated.
void scriptStatus(Session& t, std::vector<uint8_t> bytes, int* calls) {
  t.st->report.printerStatusHook = [bytes, calls](int port) {
    EXPECT_EQ(port, 0);
    size_t i = size_t((*calls)++);
    return bytes[i < bytes.size() ? i : bytes.size() - 1];
  };
}

TEST(Printer, NoPaperOffLineAndBusy) {
  {
    // any key repeats the check; once paper is loaded the whole line is printed
    Session t("<Enter>");
    report_test::writeFile(t.path("lpt"), "");
    usePrinter(t, 1, t.path("lpt"));
    int calls = 0;
    scriptStatus(t, {0x30, 0x90}, &calls);
    report::writeReportLine(*t.st, "line");
    EXPECT_EQ(t.prompts, std::vector<std::string>{"No paper"});
    EXPECT_EQ(readFile(t.path("lpt")), "line\r\n");
  }
  {
    Session t("<Esc>");
    report_test::writeFile(t.path("lpt"), "");
    usePrinter(t, 1, t.path("lpt"));
    int calls = 0;
    scriptStatus(t, {0x00}, &calls);
    report::writeReportLine(*t.st, "line");
    EXPECT_EQ(t.prompts, std::vector<std::string>{"Put the printer on line and press <RETURN>"});
    EXPECT_EQ(t.st->options.outputToPrinter, 0);
    EXPECT_NO_THROW(report::writeReportLine(*t.st, "more"));
    EXPECT_EQ(readFile(t.path("lpt")), "");
  }
  {
    // busy is polled without a word, even when the last error key was Escape
    Session t;
    report_test::writeFile(t.path("lpt"), "");
    usePrinter(t, 1, t.path("lpt"));
    t.st->lastErrorKey = 27;
    int calls = 0;
    scriptStatus(t, {0x10, 0x10, 0x90}, &calls);
    report::writeReportLine(*t.st, "line");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t.st->options.outputToPrinter, 1);
    EXPECT_EQ(readFile(t.path("lpt")), "line\r\n");
  }
}

TEST(Printer, PipeReaderComingAndGoing) {
  Session t("<Enter><Esc>");
  std::string fifo = t.path("lpt.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  t.st->options.printerInit.set("<64>");
  usePrinter(t, 3, fifo);
  EXPECT_EQ(t.st->ioResult, 160);  // nobody reads yet
  // the reader appears while the user looks at the first message
  int reader = -1;
  t.st->screen.idleHook = [&] {
    t.prompts.push_back(t.promptText());
    if (reader < 0) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  };
  report::writeReportLine(*t.st, "hello");
  ASSERT_GE(reader, 0);
  char buf[64];
  ssize_t n = read(reader, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), "@hello\r\n");
  EXPECT_EQ(t.prompts, std::vector<std::string>{notReady});
  // the reader goes: the next line asks, and Escape gives up the printer
  close(reader);
  report::writeReportLine(*t.st, "lost");
  EXPECT_EQ(t.prompts, (std::vector<std::string>{notReady, notReady}));
  EXPECT_EQ(t.st->options.outputToPrinter, 0);
}

TEST(Printer, TextFailingHalfWayIsSentAgainWhole) {
  Session t("<Enter>");
  report_test::writeFile(t.path("lpt"), "");
  usePrinter(t, 1, t.path("lpt"));
  // the port takes five bytes, then fails until the user has answered
  {
    FileSizeLimit limit(5);
    limit.liftAtPrompt(t);
    report::writeReportLine(*t.st, "abcdefgh");
  }
  EXPECT_EQ(t.prompts, std::vector<std::string>{"I/O Error #" + std::to_string(EFBIG)});
  EXPECT_EQ(readFile(t.path("lpt")), "abcdeabcdefgh\r\n");
}

TEST(Printer, PortPresence) {
  Session t;
  report_test::writeFile(t.path("lpt"), "");
  setenv("ORDINEX_LPT2", t.path("lpt").c_str(), 1);
  setenv("ORDINEX_LPT3", t.path("none").c_str(), 1);
  EXPECT_TRUE(report::printerPortPresent(2));
  EXPECT_FALSE(report::printerPortPresent(3));
  EXPECT_FALSE(report::printerPortPresent(4));
  EXPECT_EQ(report::printerDeviceName(31), "LPT1");
  EXPECT_EQ(report::printerDeviceName(35), "COM2");
  EXPECT_EQ(report::printerDeviceName(36), "");
}

TEST(ErrorWindow, MessagesFrameAndKey) {
  const std::pair<int, const char*> texts[] = {
      {2, "File not found"},      {3, "Path not found"},          {4, "Too many open files"},
      {15, "Invalid drive number"}, {100, "Disk read error"},       {101, "Disk full - Press <ESC>"},
      {103, "File not open"},     {150, "Disk is write-protected"}, {152, "Drive not ready"},
      {160, "Device not ready"},  {5, "I/O Error #5"},            {1234, "I/O Error #1234"},
  };
  for (auto [code, text] : texts) EXPECT_EQ(report::ioErrorText(code), text);

  Session t("<F1>q");
  auto& s = t.st->screen;
  screen::writeString(s, 1, 11, 0x1F, std::string(80, '.'));
  std::vector<core::Cell> before = s.cells;
  report::checkIo(*t.st, 0);  // success asks nothing
  EXPECT_EQ(t.st->ioResult, 0);
  // "No open file" is 12 long: the box runs from column 33 to 48, rows 10 to 12
  std::vector<std::string> rows;
  s.idleHook = [&] { rows = {t.row(10), t.row(11), t.row(12)}; };
  report::showErrorWindow(*t.st, "No open file");
  EXPECT_EQ(t.st->lastErrorKey, 0);  // an extended key
  EXPECT_EQ(rows[0].substr(32, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(rows[1].substr(31, 18), ".\xBA No open file \xBA.");
  EXPECT_EQ(rows[2].substr(32, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
  EXPECT_EQ(s.cells, before);
  report::checkIo(*t.st, 3);
  EXPECT_EQ(t.st->ioResult, 3);
  EXPECT_EQ(t.st->lastErrorKey, 'q');
  // 14 long: the box moves one column left
  EXPECT_EQ(rows[1].substr(31, 18), "\xBA Path not found \xBA");
}

TEST(ErrorWindow, ColoursOfTheErrorWindow) {
  Session t("x");
  uint8_t attr = 0;
  t.st->screen.idleHook = [&] { attr = screen::cellAt(t.st->screen, 35, 11).attr; };
  report::showErrorWindow(*t.st, "No open file");
  EXPECT_EQ(attr, 0x0F);  // bright white on black
}

}  // namespace
