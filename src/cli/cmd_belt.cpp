// zrncalc belt: the belt module's session on the command line (see ModuleCommand.h).

#include "belt/d_mat.h"
#include "cli/CommandRegistry.h"
#include "cli/ModuleCommand.h"

namespace zrn::cli {
namespace {

const RegisterCommand registerBelt([](CLI::App& app) {
    AddModuleCommand(app, {"belt", "Run a belt calculation and show or save it",
                           "a temperature zone", [] { return std::make_unique<belt::Tdm_mat>(); }});
});

} // namespace
} // namespace zrn::cli
