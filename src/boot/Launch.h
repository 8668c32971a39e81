#pragma once
// Launch: the host of the script assembly "HotFix".
//
// Theory of operation. `Init` (once per component instance) empties the type table and the
// window table and, in script mode, loads the assembly: the bytes of "Res/hotscript/HotFixDll"
// and "Res/hotscript/HotfixPdb" go into a new managed domain (`scriptDomain`), the window and
// routine adaptors and the UI event convertor are registered (`OnScriptRuntimeInit`; the type
// binder adaptor is not among them), every script class but the nine editor windows enters
// the type table and the delegate bridge is registered (`OnScriptRuntimeInitialized`).
// Without script mode the same operations run on the classes linked into the process under
// "HotFix" (`hotFixAssembly`, the native registry).
//
// Windows: `InitUI` binds a window's transform to the script class named like the window,
// runs its `BaseInit` and registers its `Update`; the per-frame pass (`Update`) runs every
// registered update whose transform still exists; `CloseUI` / `CloseAllUI` tear down. Native
// code calls scripts only through `CallHotFixFun(function, "MainCallFix", args)`; `GotoScene`,
// which calls "SceneMgr", is there for callers outside the native code.
//
// Invariants: the per-frame pass works on the list as it stood when the pass began, so updates
// that bind or close windows never disturb it; a window bound during a pass first updates on the
// next frame; after `CloseAllUI` nothing more of the pass runs; a window closed by an earlier
// update still runs this frame, since its object is destroyed at the end of the frame. A call
// made before any assembly is loaded is a logged no-op. Main thread only. `Launch` is a
// component singleton on the carrier "Single"; script mode is `Config.IsUseScriptRunTime`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "boot/WindowTransform.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"
#include "platform/script/NativeRegistry.h"
#include "platform/script/ScriptDomain.h"
#include "ui/BaseBehaviour.h"

class ABOne;

class UpdateData {
public:
    UpdateData(farsail::boot::TransformRef tran, std::function<void()> update)
        : tran(std::move(tran)), update(std::move(update)) {}
    farsail::boot::TransformRef tran;
    std::function<void()> update;
};

class Launch : public SingleMono2<Launch> {
public:
    // Full names of the editor window classes kept out of the type table.
    static const std::vector<std::string>& EditorWindowNames();

    bool isInited = false;

    static std::vector<UpdateData> DllUIUpdateList;
    static std::shared_ptr<farsail::script::ScriptDomain> scriptDomain;
    static std::shared_ptr<farsail::script::NativeScriptDomain> hotFixAssembly;
    static farsail::OrderedMap<std::string, farsail::script::ScriptType> hotAllTypes;
    static farsail::OrderedMap<std::string, std::shared_ptr<BaseBehaviour>> OnUIs;

    void Init();
    void LoadDll();
    // A bundle record named `path`, read from the package and never downloaded.
    std::shared_ptr<ABOne> CreateAbOne(const std::string& path);
    static void OnScriptRuntimeInit(farsail::script::ScriptDomain& domain);
    static void OnScriptRuntimeInitialized(farsail::script::ScriptDomain& domain);

    static bool IsUseHotFix(const std::string& tranName);
    static void SetPcUIRatio(const farsail::boot::TransformRef& tran);

    // The window's logic object, or nothing (no class, or its binding failed).
    static std::shared_ptr<BaseBehaviour> InitUI(const farsail::boot::TransformRef& tran,
                                                 std::string tranName, std::string param,
                                                 std::function<void()> openCallback);
    // Throws farsail::script::ScriptError when script mode cannot create the object.
    static void AddOnUI(const std::string& tranName);
    static void AddUpdate(const farsail::boot::TransformRef& tran, std::function<void()> update);

    // Calls the static `fun` of `className`; the script's failure (missing class or function
    // included) is handed back. Before any assembly is loaded: a logged no-op.
    [[nodiscard]] static farsail::Result<void> CallHotFixFun(const std::string& fun,
                                                             const std::string& className,
                                                             std::vector<farsail::script::Value> parameters);
    // Script mode: calls the static "GotoSceneBack" of "SceneMgr" that takes one parameter,
    // with `callback` (a script delegate). The script's failure is handed back; before any
    // assembly is loaded: a logged no-op. Without script mode it fails (no script to call).
    [[nodiscard]] static farsail::Result<void> GotoScene(farsail::script::Value callback);

    static void CloseUI(const farsail::boot::TransformRef& go, const std::string& name,
                        const std::string& str, bool isUseCloseBack);
    static void CloseAllUI();
    // The logic object registered under the object name of `tran` (empty after a purge).
    // Throws std::out_of_range when the name is not in the window table.
    static std::shared_ptr<BaseBehaviour> GetComponent(const farsail::boot::TransformRef& tran);

    // The per-frame pass (the component's per-frame callback runs it).
    void Update();

    // Drops every static of the host (tests and the re-login reset of the process).
    static void ResetStatics();

protected:
    void OnUpdate() override;

private:
    static void RegistDelegate(farsail::script::ScriptDomain& domain);
    static bool LoadHotFixAssembly();
    // The static `fun` of `className` taking `paramCount` parameters, in the script domain.
    static farsail::Result<void> CallScriptStatic(const std::string& fun, const std::string& className,
                                                  int paramCount,
                                                  std::vector<farsail::script::Value> parameters);
    static uint64_t s_listGeneration;
};
