// Writes the plant-growth sample (a tab-separated text file: FERT, HEIGHT,
// LEAVES, "NA" for a lost plant) as an SPSS/PC+ system file and a Lotus
// worksheet, which no tool on this host writes:
//   make_data_samples resources/samples/growth.txt resources/samples
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sample_writers.h"

namespace {

// Skips empty lines and lines starting with '*', then drops the first line left as the column
// header. Each later line is split on tabs, with "NA" read as systemMissing and any other field
// read by std::stod. A file that cannot be opened gives no rows.
std::vector<std::vector<double>> readGrowth(const char* path) {
  std::ifstream in(path);
  std::vector<std::vector<double>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '*') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::vector<double> row;
    std::string t;
    while (std::getline(fields, t, '\t'))
      row.push_back(t == "NA" ? sample_files::systemMissing : std::stod(t));
    rows.push_back(row);
  }
  return rows;
}

// Binary mode keeps the bytes as they are. The stream state after the write is returned, so a
// failed open or a failed write both give false.
bool save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_data_samples growth.txt output-directory\n");
    return 2;
  }
  const auto rows = readGrowth(argv[1]);
  const std::string dir = std::string(argv[2]) + "/";

  using sample_files::SpssVariable;
  // The three system variables come first, with $DATE as type 1, a string. FERT, HEIGHT and LEAVES
  // follow in the source's column order.
  std::vector<SpssVariable> vars(6);
  vars[0] = {"$CASENUM", 5, 8, 0, sample_files::systemMissing, "", {}};
  vars[1] = {"$DATE", 1, 8, 0, sample_files::systemMissing, "", {}};
  vars[2] = {"$WEIGHT", 5, 8, 2, sample_files::systemMissing, "", {}};
  vars[3] = {"FERT", 5, 8, 0, sample_files::systemMissing, "Fertiliser",
             {{1, "none"}, {2, "organic"}, {3, "mineral"}}};
  vars[4] = {"HEIGHT", 5, 8, 1, sample_files::systemMissing, "Height after six weeks (cm)", {}};
  vars[5] = {"LEAVES", 5, 8, 0, sample_files::systemMissing, "Leaves", {}};
  std::vector<std::vector<double>> cases;
  // Case i gets the number i + 1, the date packed as eight characters into a double slot, a weight
  // of 1.0, and then the three columns. For example, the third plant is case 3.
  for (size_t i = 0; i < rows.size(); ++i)
    cases.push_back({double(i + 1), sample_files::stringValue(" 1/01/26"), 1.0, rows[i][0],
                     rows[i][1], rows[i][2]});

  sample_files::LotusSheet sheet;
  // The extent covers three columns and a header row plus one row per plant, so 20 plants give
  // rows 1 to 21.
  sheet.extent(1, 1, 3, int(rows.size()) + 1);
  sheet.label(1, 1, "'FERT");
  sheet.label(2, 1, "'HEIGHT");
  sheet.label(3, 1, "'LEAVES");
  for (size_t i = 0; i < rows.size(); ++i) {
    // Data start at row 2, below the labels.
    int row = int(i) + 2;
    sheet.integer(1, row, int16_t(rows[i][0]));
    // A lost plant's height has no number, so it gets a blank cell. FERT and LEAVES are truncated
    // to int16_t integer cells.
    if (rows[i][1] == sample_files::systemMissing) sheet.blank(2, row);
    else sheet.number(2, row, rows[i][1], 0x81);
    sheet.integer(3, row, int16_t(rows[i][2]));
  }

  // Because of &&, the worksheet is written only if the compressed system file was saved.
  bool ok = save(dir + "growth.sys", sample_files::spssSystemFile(vars, cases, true)) &&
            save(dir + "growth.wk1", sheet.finish());
  return ok ? 0 : 1;
}
