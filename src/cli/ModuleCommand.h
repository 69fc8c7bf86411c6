#pragma once

#include <functional>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace zrn::module {
class CalcModule;
}

namespace zrn::cli {

//! What a calculation module tells the tool to get its subcommand: the subcommand's name and
//! description, what one of its layout rows is called in the help, and how to make the
//! module.
struct ModuleCommand {
    std::string name;        //!< "belt", "chain", "flexbelt"
    std::string description; //!< one line for the help
    std::string layoutRow;   //!< "a temperature zone", "a layout row"
    std::function<std::unique_ptr<module::CalcModule>()> create;
};

//! Adds the subcommand of a module: a session replayed from the template or a project, with
//! --set/--zone typed in the order given, shown as JSON, text report or columnar line, and
//! saved as a project or a report file. Every failure is told on standard error once, with
//! exit status 1; a stopped pass is a warning and the session goes on.
void AddModuleCommand(CLI::App& app, const ModuleCommand& command);

} // namespace zrn::cli
