#pragma once

#include "support/TestSupport.h"

namespace zrn::rtl::test {

//! The number format of one test (see zrn::test::NumberFormatGuard).
using SettingsGuard = zrn::test::NumberFormatGuard;

} // namespace zrn::rtl::test
