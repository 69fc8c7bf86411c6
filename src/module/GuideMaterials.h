#pragma once

#include "dataset/Table.h"

#include <functional>
#include <string>

// The guide materials ("geleiding_materiaal.xml") as the modules with curves see them: three
// views of the one file, for the upper run, the return run and the curves, each with its own
// filter and selected row.
namespace zrn::module {

//! Declares the columns of one view: `mat_code`, `materiaal` (the language text of
//! `mat_code`, `nameWidth` characters, worked out when a row is read), `mat_wrijvings_code`
//! and the flags of every module (`ind_mat`, `ind_flex_*`, `ind_ket_*`, `ind_KM4625`).
void DeclareGuideMaterialView(ds::Table& view, int nameWidth);

//! Filters a view to the rows whose yes/no column `flag` is true, or that `alsoAccept`
//! (when given) takes. The filter is switched on when the table is read (AddTable with
//! filtered); a change of what `alsoAccept` depends on needs the view's refresh().
void FilterGuideMaterialView(ds::Table& view, const std::string& flag,
                             std::function<bool(ds::Table&)> alsoAccept = {});

} // namespace zrn::module
