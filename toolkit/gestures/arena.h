// The gesture arena: every recognizer that wants a pointer joins the pointer's arena at the
// down; the arena closes when the down has reached every target. A member may accept or reject
// at any time. After the close, the last member standing wins; a member that accepts wins
// (while open, the first to accept wins at the close). At the up the arena is swept: when
// still undecided, the first member (the deepest target) wins unless the arena is held (a
// double tap waiting for its second tap), in which case the sweep waits for release().
// Loop thread only; members must leave (resolve or be rejected) before they are destroyed.
#pragma once

#include <map>
#include <memory>
#include <vector>

namespace ui {

enum class GestureDisposition { accepted, rejected };

class GestureArenaMember {
 public:
  virtual ~GestureArenaMember() = default;
  // This member won the arena for `pointer`.
  virtual void acceptGesture(int pointer) = 0;
  // This member lost (or left) the arena for `pointer`.
  virtual void rejectGesture(int pointer) = 0;
};

class GestureArenaManager;

// A member's ticket in one arena. Copyable; resolving after the arena is decided does nothing.
class GestureArenaEntry {
 public:
  GestureArenaEntry() = default;
  void resolve(GestureDisposition disposition) const;
  int pointer() const { return pointer_; }

 private:
  friend class GestureArenaManager;
  GestureArenaEntry(GestureArenaManager* arena, int pointer, GestureArenaMember* member)
      : arena_(arena), pointer_(pointer), member_(member) {}
  GestureArenaManager* arena_ = nullptr;
  int pointer_ = 0;
  GestureArenaMember* member_ = nullptr;
};

class GestureArenaManager {
 public:
  // Adds `member` to the (new or open) arena of `pointer`.
  GestureArenaEntry add(int pointer, GestureArenaMember& member);
  // No more members: resolves by default when one member is left or one accepted early.
  void close(int pointer);
  // The pointer went up: decides an open-ended arena in favour of its first member.
  void sweep(int pointer);
  // Delays the sweep until release().
  void hold(int pointer);
  void release(int pointer);
  // The member leaves or claims the arena (what GestureArenaEntry::resolve does).
  void resolve(int pointer, GestureArenaMember& member, GestureDisposition disposition);
  bool hasArena(int pointer) const { return arenas_.count(pointer) != 0; }
  bool isOpen(int pointer) const;
  // Removes `member` from every arena without telling it (it is going away).
  void forget(GestureArenaMember& member);

 private:
  struct Arena {
    std::vector<GestureArenaMember*> members;
    bool isOpen = true;
    bool isHeld = false;
    bool hasPendingSweep = false;
    GestureArenaMember* eagerWinner = nullptr;
  };
  void tryToResolve(int pointer);
  void resolveInFavorOf(int pointer, GestureArenaMember& winner);

  std::map<int, Arena> arenas_;
};

}  // namespace ui
