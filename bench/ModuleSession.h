#pragma once

// A module on the delivered data and language files beside the benchmark program, wired as
// its input window wires it.

#include "lang/TaalComponent.h"

namespace zrn::bench {

template <class Module> struct ModuleSession {
    lang::TTaalComponent service;
    Module module;

    ModuleSession() {
        service.SetLoading(true);
        service.SetTaal("engels");
        service.SetLoading(false);
        service.SetTaalDirectory("taal");
        module.SetDataDirectory("data");
        module.SetTaalComponent(&service);
    }
};

} // namespace zrn::bench
