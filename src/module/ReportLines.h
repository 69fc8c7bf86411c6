#pragma once

#include "dataset/Table.h"
#include "module/ReportNotation.h"

#include <optional>
#include <string>
#include <vector>

// Report lines that the modules with guide materials and a layout of straights and curves
// share. They read rows in place: no cursor moves.
namespace zrn::module {

//! The lines, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

//! The position of the visible row whose `keyField` holds `key`; nothing for an empty key or
//! when no row holds it.
std::optional<int> RowPosition(ds::Table& table, const std::string& keyField,
                               const std::string& key);

//! `textField` of the row whose `keyField` holds `key`, as report text; "" when there is none.
std::string RowText(ds::Table& table, const std::string& keyField, const std::string& key,
                    const std::string& textField);

//! True for the material a user gives a coefficient of friction of his own ("W_ANDERS", in
//! any case).
bool IsOtherMaterial(const std::string& frictionCode);

//! "%-27s : %s    %s": the label, the name of the material `code` of the list and, for a
//! material of the user's own, the coefficient he gave.
std::string MaterialLine(const TReportNotation& n, const std::string& labelKey, ds::Table& list,
                         const std::string& code, double typedCoefficient);

//! A titled block (rule, centred capitals, rule, the text as it is) when the text is not
//! empty.
void AddTextBlock(std::vector<std::string>& lines, const TReportNotation& n,
                  const std::string& titleKey, const std::string& text);

//! The title and the two heading lines of the columnar report, the same in every module,
//! ended by a rule.
std::string ColumnarReportHeader(const TReportNotation& n);

} // namespace zrn::module
