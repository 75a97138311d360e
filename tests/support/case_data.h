// A program state whose data set is described in the dictionary and whose
// cases are doubles (or 8 characters) read as system rows through a counting
// stream, so a test can tell how often the data were read.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "data/dictionary.h"

namespace testing_support {

// The cases as a file of doubles read through a counting stream, so a test can
// tell how often the data were read.
struct CaseSource {
  std::vector<char> bytes;
  size_t position = 0;
  size_t delivered = 0;

  static ssize_t read(void* c, char* buf, size_t size) {
    auto* s = static_cast<CaseSource*>(c);
    size_t n = std::min(size, s->bytes.size() - std::min(s->position, s->bytes.size()));
    std::memcpy(buf, s->bytes.data() + s->position, n);
    s->position += n;
    s->delivered += n;
    return ssize_t(n);
  }
  static int seek(void* c, off64_t* offset, int whence) {
    auto* s = static_cast<CaseSource*>(c);
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off64_t(s->position)
                                                                : off64_t(s->bytes.size());
    s->position = size_t(base + *offset);
    *offset = off64_t(s->position);
    return 0;
  }
};

inline double text8(const char* s) {
  char b[8];
  std::memset(b, ' ', 8);
  std::memcpy(b, s, std::min<size_t>(8, std::strlen(s)));
  double d;
  std::memcpy(&d, b, 8);
  return d;
}

struct CaseVariable {
  std::string name;
  uint8_t type;
  uint8_t decimals;
  char mark;
  std::string label = "";
  double missingValue = core::systemMissing;
};

struct CaseDataRun {
  std::unique_ptr<testing_support::AnalysisFixture> fixture =
      std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{});
  testing_support::AnalysisFixture* fx = fixture.get();
  CaseSource source;

  ~CaseDataRun() {
    closeSource();
  }
  void closeSource() {
    if (fx->st->data.source) std::fclose(fx->st->data.source);
    fx->st->data.source = nullptr;
  }

  // Starts over with keys for the terminal (before the data set is described).
  void withKeys(const std::string& keys) {
    closeSource();
    fixture = std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{}, keys);
    fx = fixture.get();
  }

  // The first n (1 or 2) of the cases (1, 3) and (2, 5), moved by offset: the
  // smallest samples of a pair.
  static std::vector<std::vector<double>> smallestPair(size_t n, double offset) {
    std::vector<std::vector<double>> rows = {{1 + offset, 3 + offset}, {2 + offset, 5 + offset}};
    rows.resize(n);
    return rows;
  }

  // Starts over with a fixture and a data source of its own: a loop over data
  // sets must not read the cases of the one before.
  void startOver() {
    withKeys("");
    source = {};
  }

  void dataSet(const std::vector<CaseVariable>& vars, const std::vector<std::vector<double>>& cases) {
    core::ProgramState& st = *fx->st;
    auto& d = st.data.dict;
    for (size_t i = 0; i < vars.size(); ++i) {
      auto& v = d.variables[i + 1];
      v.name = vars[i].name;
      v.type = vars[i].type;
      v.decimals = vars[i].decimals;
      v.width = 8;
      v.mark = vars[i].mark;
      v.missingValue = vars[i].missingValue;
      if (!vars[i].label.empty()) data::setVariableLabel(st, int(i + 1), vars[i].label);
    }
    d.recordWidth = uint16_t(vars.size());
    d.variableCount = int16_t(vars.size());
    d.caseCount = int32_t(cases.size());
    d.sourceFormat = core::SourceFormat::SystemRows;
    d.dataStart = 0;
    for (const auto& c : cases) {
      EXPECT_EQ(c.size(), vars.size());
      source.bytes.insert(source.bytes.end(), reinterpret_cast<const char*>(c.data()),
                          reinterpret_cast<const char*>(c.data() + c.size()));
    }
    cookie_io_functions_t io{&CaseSource::read, nullptr, &CaseSource::seek, nullptr};
    st.data.source = fopencookie(&source, "rb", io);
    std::setvbuf(st.data.source, nullptr, _IONBF, 0);
    data::buildVarLists(st);
  }

  void selectWhere(int variable, const std::string& name, const std::string& op, double value,
                   const std::string& valueText) {
    core::ProgramState& st = *fx->st;
    st.run.selectionOn = 1;
    st.options.cond1Variable = int16_t(variable);
    st.options.cond1VarName.set(name);
    st.options.cond1Operator.set(op);
    st.options.cond1Value.set(valueText);
    st.options.cond1ValueVariable = -1;
    st.run.cond1Constant = value;
    st.options.cond2Variable = -1;
  }
};

}  // namespace testing_support
