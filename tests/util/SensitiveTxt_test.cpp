/*
 * Tests that SensitiveTxt masks listed words in the InputField of its scene object when an edit
 * ends. The fixture installs the in-memory word list before SensitiveMgr::Init, which reads it.
 * The component takes its field on its first frame, so edits that end earlier are not filtered.
 */
#include "util/SensitiveTxt.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/ui/Slider.h"
#include "util/SensitiveMgr.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::ui::InputField;

class SensitiveTxtTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        assets->tabjson["SensitiveFilter"] = "bad_1|worse_2";
        farsail::PlatformService<farsail::AssetSource>::Install(assets);
        SensitiveMgr::Instance().Init();
    }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    std::shared_ptr<farsail::MemoryAssetSource> assets = std::make_shared<farsail::MemoryAssetSource>();
};

TEST_F(SensitiveTxtTest, EndingAnEditFiltersTheFieldsText) {
    SceneObject* o = Make("input");
    auto* field = o->AddComponent<InputField>();
    auto* filter = o->AddComponent<SensitiveTxt>();
    field->ActivateInputField();
    field->Type("a bad day");
    field->Submit();
    EXPECT_EQ(field->GetText(), "a bad day") << "not before the component's first frame";
    RunFrames(1);
    EXPECT_EQ(filter->inputField.Get(), field);
    // The text is not changed in this edit: ending it is enough to turn bad into three stars.
    field->ActivateInputField();
    field->Submit();
    EXPECT_EQ(field->GetText(), "a *** day");
    field->ActivateInputField();
    field->Type(" worse");
    EXPECT_EQ(field->GetText(), "a *** day worse") << "typing alone filters nothing";
    // Leaving the field ends the edit just as Submit does.
    field->DeactivateInputField();
    EXPECT_EQ(field->GetText(), "a *** day *****");
}

TEST_F(SensitiveTxtTest, WithoutAnInputFieldNothingIsTaken) {
    SceneObject* o = Make("label");
    auto* filter = o->AddComponent<SensitiveTxt>();
    RunFrames(1);
    // A frame has already run, so null means that no field was found, not that the lookup is still
    // to come.
    EXPECT_EQ(filter->inputField.Get(), nullptr);
}

}  // namespace
