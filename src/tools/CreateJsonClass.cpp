/*
 * Walks the schema tree by mutual recursion: Create reads a text of the root, the node calls back
 * into the matching method here, and that method reads the same text of each child before it
 * finishes its own body. Write failures cannot travel up through those string results, so they
 * gather in s_error, which Create returns at the end. That state and ProtoBufBody::Result are
 * static, so runs must not overlap.
 */
#include "tools/CreateJsonClass.h"

#include "boot/Config.h"
#include "platform/base/Concat.h"
#include "tools/NodeTree.h"
#include "tools/SourceBody.h"

namespace {

constexpr const char* kProtoHead = "syntax = \"proto3\";\r\n\r\n//包名\r\n        package iproto; \r\n";

}  // namespace

// Keeps the first failure only; the walk goes on, so later files are still attempted.
void CreateJsonClass::Fail(const farsail::Result<void>& written) {
    if (!written && s_error.empty()) {
        s_error = written.error();
    }
}

farsail::Result<void> CreateJsonClass::Create(const RootTree& root, bool classes, bool structs, bool proto) {
    s_error.clear();
    if (classes) {
        (void)root.ClassStr();
    }
    if (structs) {
        (void)root.GoStr();
    }
    if (proto) {
        (void)root.ProtoStr();
    }
    if (!s_error.empty()) {
        return farsail::Error{s_error};
    }
    return farsail::Ok();
}

void CreateJsonClass::CreateClass(const UIFrame::NodeTree& node, const std::string& className) {
    ClassBody body;
    body.name = className;
    for (const auto& child : node.tran().childs) {
        body.attributes.push_back(child->ClassStr());
    }
    Fail(body.CreateClass(Config::AutoTreeDataPath(), kGeneratedEnd, "TreeData"));
}

void CreateJsonClass::CreateGo(const UIFrame::NodeTree& node, const std::string& className) {
    GoBody body;
    body.use = "package iproto \n";
    body.name = className;
    for (const auto& child : node.tran().childs) {
        std::string member = child->GoStr();
        if (!member.empty()) {
            body.attributes.push_back(std::move(member));
        }
    }
    Fail(body.CreateClass(Config::AutoGoTreeDataPath(), kGeneratedEnd, ""));
}

void CreateJsonClass::CreateProtoBuf(const UIFrame::NodeTree& node, const std::string& className) {
    ProtoBufBody body;
    body.name = className;
    for (const auto& child : node.tran().childs) {
        std::string member = child->ProtoStr();
        if (!member.empty()) {
            body.attributes.push_back(std::move(member));
        }
    }
    body.CreateClass({}, kGeneratedEnd, "");
}

void CreateJsonClass::CreateProtoFile(const UIFrame::NodeTree& root, const std::string& className) {
    // Must come before CreateProtoBuf, which fills Result for the whole tree; messages of an
    // earlier run would otherwise be written again.
    ProtoBufBody::Result.clear();
    // ModuleTree::ProtoStr builds no message for "Proto" but still names it as a member type, so
    // an empty one is declared here.
    std::string text = farsail::Concat(kProtoHead, "message Proto{}");
    CreateProtoBuf(root, className);
    for (const auto& [message, unused] : ProtoBufBody::Result) {
        text += message;
    }
    Fail(RootTree::WriteToFile(Config::AutoProtoTreeDataPath(), text));
}
