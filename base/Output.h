#pragma once
#include <string>
#include <string_view>

// The one way out of the engine: every reply and every search report is a
// whole line written and flushed under one lock, so lines from the command
// thread and the search thread never interleave.
void writeLine(std::string_view line);

// The few lines meant for whoever runs the engine rather than for the GUI
// go to standard error, whole and flushed.
void writeErrorLine(std::string_view line);

// Tests that drive handlers in-process collect the lines here instead of on
// standard output. Pass nullptr to write to standard output again.
void captureOutput(std::string* sink);
