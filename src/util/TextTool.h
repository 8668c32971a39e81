#pragma once
// TextTool: the game's text helpers. The file and digest members live in
// util/TextTool_files.h.
#include "util/TextTool_files.h"

class TextTool : public farsail::TextToolFiles {};
