// zrncalc flexbelt: the flexbelt module's session on the command line (see ModuleCommand.h).

#include "cli/CommandRegistry.h"
#include "cli/ModuleCommand.h"
#include "flexbelt/d_flexmat.h"

namespace zrn::cli {
namespace {

const RegisterCommand registerFlexbelt([](CLI::App& app) {
    AddModuleCommand(app, {"flexbelt", "Run a flexbelt calculation and show or save it",
                           "a layout row (one past the last appends a row)",
                           [] { return std::make_unique<flexbelt::Tdm_flexmat>(); }});
});

} // namespace
} // namespace zrn::cli
