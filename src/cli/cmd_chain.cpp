// zrncalc chain: the chain module's session on the command line (see ModuleCommand.h).

#include "chain/d_ketting.h"
#include "cli/CommandRegistry.h"
#include "cli/ModuleCommand.h"

namespace zrn::cli {
namespace {

const RegisterCommand registerChain([](CLI::App& app) {
    AddModuleCommand(app, {"chain", "Run a chain calculation and show or save it",
                           "a layout row (one past the last appends a row)",
                           [] { return std::make_unique<chain::Tdm_ketting>(); }});
});

} // namespace
} // namespace zrn::cli
