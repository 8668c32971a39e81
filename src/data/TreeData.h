#pragma once
// The player data tree: the client's whole picture of the game as one tree of
// plain records under TreeData::Root, with the children Proto (empty), Our (the
// player's own state and the request scratch nodes Temp and Temp1), All (server-
// wide data and other players), SerBack (the status of the last reply), Local
// (client-only state kept by the local store) and Activity (one node per kind of
// time-limited activity).
//
// The record classes are generated from schema/tree/ (classes.txt: every class
// with its members in order; nodes.txt: the 976 value nodes with their node keys
// in tree order; protocol.txt: the protocol keys of the request routes) into
// data/generated/. Their rules:
//   - one property per member over a private field: Name() reads, Name(value)
//     stores only when the value differs (text by value, nodes and collections
//     by identity); nothing is notified of a change;
//   - members are 32-bit int, 64-bit long, 32-bit float, text, a child node, a
//     list of entries (TreeList), a map of entries (TreeMap) or, once, a map of
//     text (TreeTextMap);
//   - the constructor creates every child node, list and map and leaves texts ""
//     and numbers 0, so a fresh Root is a complete tree;
//   - entries are found by the text of their Key, never by object equality.
// Readers go down from the root at every use and keep no node below it across
// server replies: a reply may replace a whole node or collection.
//
// This header brings in every class; code that needs one area includes its file
// (data/generated/TreeData_Local.gen.h, ..._Our.gen.h, ...), which is much lighter.
// Member tables for generic code: data/TreeMeta.h; value node and protocol key
// tables: data/generated/TreeNodes.gen.h.
#include "data/TreeMeta.h"
#include "data/generated/TreeData.gen.h"
#include "data/generated/TreeNodes.gen.h"
