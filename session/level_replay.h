#pragma once
// What the replay tool knows of a level: the named targets (@closet, @storage:I, @basket:I,
// @cell:I:C,L,R, @hud:back|undo|next|skip) and the state dump's level and toast sections, with
// the sounds, analytics events and ad requests the session recorded.

struct SessionRecords;

/// The level's named targets (level_targets.cpp), each resolved only where a finger reaches it;
/// they need no session, so a script can be checked before boot.
void registerLevelTargets();
/// The level and toast sections of the dump, and what the session recorded (`records`).
void registerLevelDump(const SessionRecords& records);
