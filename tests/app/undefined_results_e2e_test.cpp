// Every procedure of the menus, run with its shipped options over data that
// leave its statistics undefined or at the edge of the 6-byte range, prints no
// "nan" or "inf". The resampling commands are left out: with every sample
// undefined they draw until Escape, which a key script only gives as an
// interruption.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../support/procedure_run.h"
#include "app/command_table.h"

namespace {

bool printsNonNumber(const std::string& report) {
  static const std::regex word("(^|[^a-z])(nan|inf)([^a-z]|$)", std::regex::icase);
  return std::regex_search(report, word);
}

TEST(UndefinedResults, NoProcedurePrintsNanOrInf) {
  const struct {
    const char* name;
    const char* data;
  } cases[] = {
      {"6-byte limits", "A,B\n1.7e38,-1.7e38\n-1.7e38,1.7e38\n1.7e38,1.7e38\n"},
      {"one case", "A,B\n1,2\n"},
      {"two cases", "A,B\n1,2\n2,1\n"},
      {"all missing", "A,B\n.,.\n.,.\n"},
      {"no variation", "A,B\n1,3\n1,3\n1,3\n2,3\n"},
  };
  for (const app::CommandSpec& c : app::commandTable()) {
    if (c.kind == app::CommandKind::Action || !app::isAvailable(c) || c.code >= 600) continue;
    for (const auto& d : cases) {
      testing_support::ProcedureRequest req;
      req.dataText = d.data;
      req.marks = {{"A", 'x'}, {"B", 'y'}};
      req.commands = {c.code};
      req.keys = c.firstField != 0 ? "<F10>" : "";
      const testing_support::ProcedureResult r = testing_support::runProcedure(req);
      EXPECT_EQ(r.error, "") << c.name << ", " << d.name;
      EXPECT_NE(r.report, "") << c.name << ", " << d.name;
      EXPECT_FALSE(printsNonNumber(r.report)) << c.name << ", " << d.name << ":\n" << r.report;
    }
  }
}

}  // namespace
