// Many images through one script: a headless run of the executable for each, side by side in
// folders of their own, and one measurements file joining their rows in the images' order.
#pragma once

#include <string>
#include <vector>

namespace zu::batch {

struct Request {
  std::string script;        // the headless script each run follows
  std::string measurements;  // the joined file
  std::vector<std::string> images;
  int jobs = 0;              // runs at a time; 0: one per processor
  unsigned long idleMs = 10000;
};

// Runs the batch and writes the joined file whole at the end; the exit status: 0, 1 when an
// image failed (the file then holds the others) or the batch could not run, 2 for a script
// that cannot be read.
int RunBatch(const Request& request);

// A field as spreadsheets read it: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break.
std::string CsvField(const std::string& text);

}  // namespace zu::batch
