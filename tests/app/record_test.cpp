// --record: the keys of a run come out as a key script that replays it.
#include <gtest/gtest.h>

#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(Record, AnInterruptedRunIsWrittenAsAScriptThatReplaysIt) {
  // By hand, 20 cases so that the Escape arrives while Descriptives reads them.
  std::string data = "A,B\n";
  for (int i = 1; i <= 20; ++i) data += std::to_string(i) + "," + std::to_string(i % 3) + "\n";
  // Two separate homes let the replay start from the same files as the live run, without finding
  // its report or recording.
  fs::path first = freshHome("record_first"), again = freshHome("record_again");
  writeFile(first / "a.csv", data);
  writeFile(again / "a.csv", data);

  // Here <Interrupt> is the Escape that arrives while cases are read; --record names the script to
  // write.
  testing_support::Run live = runKeys(first, "<Esc>FO<Enter>VC<Ctrl-X><Enter>DD<Interrupt>FQ", "--record rec.keys");
  EXPECT_EQ(live.exitCode, 0) << live.stderrText;
  std::string report = readFile(first / "ORDINEX.LST");
  EXPECT_NE(report.find("*** User interrupted ***"), std::string::npos) << report;
  const std::string record = readFile(first / "rec.keys");
  // The recording breaks the line after each <Enter> and ends with a line break.
  EXPECT_EQ(record, "<Esc>FO<Enter>\nVC<Ctrl-X><Enter>\nDD<Interrupt>FQ\n");

  // The recorded text becomes the key script, and an identical report shows the interrupt is
  // replayed at the same point.
  testing_support::Run replay = runKeys(again, record);
  EXPECT_EQ(replay.exitCode, 0) << replay.stderrText;
  EXPECT_EQ(readFile(again / "ORDINEX.LST"), report);
  fs::remove_all(first);
  fs::remove_all(again);
}

TEST(Record, AScriptThatEndsEarlyStillLeavesEveryKeyRead) {
  fs::path dir = freshHome("record_early");
  // Exit code 3 is what a script that stops before Quit gives, yet the recording still holds every
  // key that was read.
  testing_support::Run r = runKeys(dir, "<Esc>F<Down><Down>", "--record rec.keys");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(readFile(dir / "rec.keys"), "<Esc>F<Down><Down>\n");
  fs::remove_all(dir);
}

TEST(Record, ClockSeededSimulationReplaysTheSameSamples) {
  const std::string data = "A\n3\n5\n8\n6\n4\n7\n9\n12\n";
  fs::path first = freshHome("record_seed_first"), again = freshHome("record_seed_again");
  for (const fs::path& d : {first, again}) {
    fs::create_directories(d / "data");
    writeFile(d / "data" / "w.csv", data);
  }
  // The shipped options leave the seed blank: the run takes the clock's.
  const std::string keys = "<Esc>FO<Enter><Enter>VC<Ctrl-X><Enter>BU<F10>FQ";
  // The same /B argument is passed again on replay, so the only difference between the runs is
  // where the keys come from.
  testing_support::Run live = runKeys(first, keys, "/B --record rec.keys");
  ASSERT_EQ(live.exitCode, 0) << live.stderrText;
  const std::string report = readFile(first / "ORDINEX.LST");
  const std::string record = readFile(first / "rec.keys");
  const size_t seedAt = report.find("(Seed = ");
  ASSERT_NE(seedAt, std::string::npos) << report;
  // The 8 skipped characters are the length of "(Seed = ", so "(Seed = 12345)" gives "12345".
  const std::string seed = report.substr(seedAt + 8, report.find(')', seedAt) - seedAt - 8);
  // The clock's seed is written after <F10> as <Seed N>, which lets the replay draw the same
  // samples and produce the same report.
  EXPECT_NE(record.find("<F10><Seed " + seed + ">"), std::string::npos) << record;

  testing_support::Run replay = runKeys(again, record, "/B");
  EXPECT_EQ(replay.exitCode, 0) << replay.stderrText;
  EXPECT_EQ(readFile(again / "ORDINEX.LST"), report);
  fs::remove_all(first);
  fs::remove_all(again);
}
