#pragma once
// Game delegate registrations: the delegate-registry entries for data-tree records and table
// rows, kept apart from the core list. Bodies are generated from schema/delegates/
// (boot/LaunchDelegates.gen.cpp); only `Launch.RegistDelegate` calls them.

namespace farsail::script {
class ScriptDomain;
}

class LaunchRegister {
public:
    static void Register(farsail::script::ScriptDomain& appdomain);
};

class LaunchRegisterqz {
public:
    static void Register(farsail::script::ScriptDomain& appdomain);
};
