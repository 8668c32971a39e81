// [flags] Union flags: three coloured layers drawn from the flag text.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "ui/widgets/NewImage.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Color;
using farsail::engine::Log;
using farsail::engine::Transform;

namespace {

// Layer ids come from other players' union data and end up in asset names: digits only.
bool IsDigits(std::string_view id) {
    // An empty id has to be refused here, since the loop below would accept it without looking at
    // a character.
    if (id.empty()) {
        return false;
    }
    for (char c : id) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The three numbers after the first '#' of a colour field.
std::optional<std::array<float, 3>> ColourNumbers(std::string_view field) {
    // The part before the first '#' is ignored, so "c#10#20#30" gives 10, 20 and 30. At least four
    // parts are needed; further ones are not read.
    const std::vector<std::string_view> parts = farsail::text::Split(field, u'#');
    if (parts.size() < 4) {
        return std::nullopt;
    }
    std::array<float, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        farsail::ParseResult<float> n = farsail::ParseFloat(parts[i + 1]);
        // One unreadable number rejects the whole colour, so a layer is not tinted with a mix of
        // read and zero values.
        if (!n) {
            return std::nullopt;
        }
        out[i] = n.value;
    }
    return out;
}

// A layer is stored only when both its image name and its colour were read, so the setters can
// apply the two together.
struct Layer {
    std::string image;
    std::array<float, 3> colour;
};

// The layer order is fixed, and the target arrays in SetUninoFlag and SetUninoFlagMash must follow
// it. The kind stays 1 when the text has only six fields.
struct Flag {
    std::array<std::optional<Layer>, 3> layers;  // background, face, icon
    int32_t kind = 1;
};

// Reads the flag text; nullopt (logged) when it cannot be read as a whole. A layer
// that cannot be read is logged and left empty.
std::optional<Flag> ReadFlag(std::string_view str, bool mesh) {
    // Fields 0 to 2 hold the layer ids, 3 to 5 their colours, and an optional field 6 the colour
    // kind. The parts are views into str, so str must outlive this parsing; the image names kept
    // in the result are copies.
    const std::vector<std::string_view> f = farsail::text::Split(str, u',');
    if (f.size() < 6) {
        Log::Error("union flag \"" + std::string(str) + "\" has fewer than six fields");
        return std::nullopt;
    }
    Flag flag;
    if (f.size() > 6) {
        farsail::ParseResult<int32_t> kind = farsail::ParseInt32(f[6]);
        if (!kind) {
            Log::Error("union flag \"" + std::string(str) + "\": colour kind is not a number");
            return std::nullopt;
        }
        flag.kind = kind.value;
    }
    for (size_t i = 0; i < 3; ++i) {
        const std::string_view id = f[i];
        // The colour of a layer sits three fields after its id: the icon has its id in f[2] and
        // its colour in f[5].
        std::optional<std::array<float, 3>> colour = ColourNumbers(f[i + 3]);
        if (!IsDigits(id) || !colour) {
            Log::Error("union flag \"" + std::string(str) + "\": layer " + std::to_string(i) +
                       " is not readable; left as it was");
            continue;
        }
        std::string image;
        if (i == 0) {
            // The background name gets a "0" in front of the id, so id "3" gives "unionflagBg/03",
            // or "unionflagBgmesh/03" for the mesh form.
            image = (mesh ? "unionflagBgmesh/0" : "unionflagBg/0") + std::string(id);
        } else if (i == 1) {
            image = (mesh ? "unionflagmesh/" : "unionflag/") + std::string(id);
        } else {
            // The id is parsed to choose the padding: "7" gives "unionflagIcon/007" and "12" gives
            // "unionflagIcon/012". Digits alone can still exceed int32, hence the check. Icons use
            // the same folder for both forms.
            farsail::ParseResult<int32_t> n = farsail::ParseInt32(id);
            if (!n) {
                Log::Error("union flag \"" + std::string(str) + "\": icon id out of range; left as it was");
                continue;
            }
            image = (n.value < 10 ? "unionflagIcon/00" : "unionflagIcon/0") + std::string(id);
        }
        flag.layers[i] = Layer{std::move(image), *colour};
    }
    return flag;
}

// A null result makes the setters skip that layer, so a prefab may leave out any of these
// children.
Transform* Child(Transform* obj, std::string_view name) {
    Transform* t = obj->Find(name);
    return TranTool::IsMissing(t) ? nullptr : t;
}

}  // namespace

// Kind 1 reads the numbers as hue, saturation and value. Any other kind reads them as red, green
// and blue on a scale of 360, so 180 becomes 0.5, with full alpha.
Color TranTool::FlagColor(float n1, float n2, float n3, int32_t kinds) {
    if (kinds == 1) {
        return farsail::engine::math::HSVToRGB(n1, n2, n3);
    }
    return Color{n1 / 360.0f, n2 / 360.0f, n3 / 360.0f, 1};
}

void TranTool::SetColor(Transform* tra, float n1, float n2, float n3, int32_t kinds) {
    if (IsMissing(tra)) {
        return;
    }
    if (NewImage* image = tra->Owner().GetComponent<NewImage>()) {
        image->Color(FlagColor(n1, n2, n3, kinds));
    } else {
        Log::Error("TranTool.SetColor: no image widget on " + tra->Owner().Name());
    }
}

// The mesh counterpart of SetColor: it tints the main colour of the renderer's material. A missing
// renderer and a missing material end in the same log line.
void TranTool::SetColor2(Transform* tra, float n1, float n2, float n3, int32_t kinds) {
    if (IsMissing(tra)) {
        return;
    }
    auto* renderer = tra->Owner().GetComponent<farsail::engine::MeshRenderer>();
    farsail::engine::Material* material = renderer != nullptr ? renderer->GetMaterial() : nullptr;
    if (material == nullptr) {
        Log::Error("TranTool.SetColor2: no mesh material on " + tra->Owner().Name());
        return;
    }
    material->SetMainColor(FlagColor(n1, n2, n3, kinds));
}

void TranTool::SetUninoFlag(Transform* obj, std::string_view str) {
    if (str.empty() || IsMissing(obj)) {
        return;
    }
    std::optional<Flag> flag = ReadFlag(str, false);
    if (!flag) {
        return;
    }
    // The background is drawn on obj itself, the other two layers on its named children. The order
    // matches Flag::layers.
    const std::array<Transform*, 3> targets{obj, Child(obj, "faceicon"), Child(obj, "flagicon")};
    for (size_t i = 0; i < 3; ++i) {
        if (!flag->layers[i] || targets[i] == nullptr) {
            continue;
        }
        const Layer& layer = *flag->layers[i];
        SetImage(targets[i], layer.image, std::string_view{}, false, 1.0f);
        SetColor(targets[i], layer.colour[0], layer.colour[1], layer.colour[2], flag->kind);
    }
}

void TranTool::SetUninoFlagMash(Transform* obj, std::string_view str) {
    if (str.empty() || IsMissing(obj)) {
        return;
    }
    std::optional<Flag> flag = ReadFlag(str, true);
    if (!flag) {
        return;
    }
    // The mesh children are numbered the other way round: the background goes to "3", the face to
    // "2" and the icon to "1".
    const std::array<Transform*, 3> targets{Child(obj, "3"), Child(obj, "2"), Child(obj, "1")};
    for (size_t i = 0; i < 3; ++i) {
        if (!flag->layers[i] || targets[i] == nullptr) {
            continue;
        }
        const Layer& layer = *flag->layers[i];
        SetMeshImage(targets[i], layer.image);
        SetColor2(targets[i], layer.colour[0], layer.colour[1], layer.colour[2], flag->kind);
    }
}

// Takes ready numbers instead of flag text, so nothing is parsed and the layers are not tinted. It
// fills the children "name", "flagbg" and "flag" of the item.
void TranTool::SetUnionFlag(Transform* item, int32_t flagBg, int32_t Flag, const std::string& Name) {
    SetText(item, Name, std::string_view("name"));
    SetImage(item, "unionflagBg/" + farsail::Format(flagBg), std::string_view("flagbg"), false, 1.0f);
    SetImage(item, "unionflagIcon/" + farsail::Format(Flag), std::string_view("flag"), false, 1.0f);
}
