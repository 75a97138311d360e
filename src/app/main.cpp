/*
 * Hands every argument after the program name to runProgram.
 */
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::runProgram(args);
}
