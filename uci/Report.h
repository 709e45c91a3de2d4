#pragma once
#include <string_view>

#include "search/SearchReport.h"

// The one place a search's records become the protocol's text.

// Formats one record as its line (without the line end) into `out`, which
// holds at least REPORT_LINE_BYTES; returns the line. Nothing is allocated.
inline constexpr size_t REPORT_LINE_BYTES = 1536;
// With `chess960` castlings are written as the king taking its own rook.
std::string_view formatReport(const SearchReport& report, char* out, bool chess960 = false);

// The notation writeReport uses: the UCI_Chess960 option.
void setChess960Notation(bool chess960);

// Writes the record's line to standard output (a ReportSink).
void writeReport(const SearchReport& report, void* context);

// Makes the agent's searches report through writeReport.
void installReportWriter();
