#pragma once

class QLocale;

namespace zrn::ui {

//! Sets the program's number format (zrn::rtl::FormatSettings()) from a locale: its decimal
//! separator, its thousands separator and its short date pattern (ISO, yyyy-mm-dd, for the C
//! locale or a locale whose short date is not all numbers). A separator that is not a
//! single plain character keeps the previous one, except that the no-break spaces many
//! locales group digits with become a plain space and a typographic apostrophe a plain one.
void ApplyLocaleNumberFormat(const QLocale& locale);

} // namespace zrn::ui
