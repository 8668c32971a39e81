// The Java side the client runs against off a device: the publishers' stand-ins
// with their built-in answers.
#include <memory>

#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "platform/base/PlatformService.h"

namespace farsail::android {
namespace {

class DefaultJava final : public FakeJava {
public:
    DefaultJava() : cross(*this), second(*this) { cross.UseBuiltInAnswers(); }
    FakeCrossAdapter cross;
    FakeSecondBridge second;
};

}  // namespace

FakeCrossAdapter* BuiltInCrossAdapter(JavaInterop& java) {
    auto* builtIn = dynamic_cast<DefaultJava*>(&java);
    return builtIn != nullptr ? &builtIn->cross : nullptr;
}

std::shared_ptr<JavaInterop> JavaInterop::Current() {
    PlatformService<JavaInterop>::Get();
    return PlatformService<JavaInterop>::Installed();
}

std::shared_ptr<JavaInterop> JavaInterop::MakeDefault() {
    return std::make_shared<DefaultJava>();
}

}  // namespace farsail::android
