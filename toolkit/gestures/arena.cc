#include "toolkit/gestures/arena.h"

#include <algorithm>

namespace ui {

void GestureArenaEntry::resolve(GestureDisposition disposition) const {
  if (arena_ && member_) arena_->resolve(pointer_, *member_, disposition);
}

GestureArenaEntry GestureArenaManager::add(int pointer, GestureArenaMember& member) {
  Arena& arena = arenas_[pointer];
  if (std::find(arena.members.begin(), arena.members.end(), &member) == arena.members.end()) {
    arena.members.push_back(&member);
  }
  return GestureArenaEntry(this, pointer, &member);
}

bool GestureArenaManager::isOpen(int pointer) const {
  auto it = arenas_.find(pointer);
  return it != arenas_.end() && it->second.isOpen;
}

void GestureArenaManager::close(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end() || !it->second.isOpen) return;
  it->second.isOpen = false;
  tryToResolve(pointer);
}

void GestureArenaManager::sweep(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  if (it->second.isOpen) {
    // An up without a close (the dispatch of the down never finished): close first.
    it->second.isOpen = false;
    tryToResolve(pointer);
    it = arenas_.find(pointer);
    if (it == arenas_.end()) return;
  }
  if (it->second.isHeld) {
    it->second.hasPendingSweep = true;
    return;
  }
  std::vector<GestureArenaMember*> members = std::move(it->second.members);
  arenas_.erase(it);
  if (members.empty()) return;
  members.front()->acceptGesture(pointer);
  for (std::size_t i = 1; i < members.size(); ++i) members[i]->rejectGesture(pointer);
}

void GestureArenaManager::hold(int pointer) {
  if (auto it = arenas_.find(pointer); it != arenas_.end()) it->second.isHeld = true;
}

void GestureArenaManager::release(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  it->second.isHeld = false;
  if (it->second.hasPendingSweep) sweep(pointer);
}

void GestureArenaManager::resolve(int pointer, GestureArenaMember& member, GestureDisposition disposition) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;  // already decided
  Arena& arena = it->second;
  auto pos = std::find(arena.members.begin(), arena.members.end(), &member);
  if (pos == arena.members.end()) return;
  if (disposition == GestureDisposition::rejected) {
    arena.members.erase(pos);
    if (arena.eagerWinner == &member) arena.eagerWinner = nullptr;
    member.rejectGesture(pointer);
    if (!arena.isOpen) tryToResolve(pointer);
    return;
  }
  if (arena.isOpen) {
    if (!arena.eagerWinner) arena.eagerWinner = &member;
    return;
  }
  resolveInFavorOf(pointer, member);
}

void GestureArenaManager::forget(GestureArenaMember& member) {
  std::vector<int> emptied;
  for (auto& [pointer, arena] : arenas_) {
    std::erase(arena.members, &member);
    if (arena.eagerWinner == &member) arena.eagerWinner = nullptr;
    if (arena.members.empty()) emptied.push_back(pointer);
  }
  for (int pointer : emptied) {
    auto it = arenas_.find(pointer);
    if (it != arenas_.end() && !it->second.isOpen && !it->second.isHeld) arenas_.erase(it);
  }
}

void GestureArenaManager::tryToResolve(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena& arena = it->second;
  if (arena.members.empty()) {
    arenas_.erase(it);
  } else if (arena.members.size() == 1) {
    GestureArenaMember* winner = arena.members.front();
    arenas_.erase(it);
    winner->acceptGesture(pointer);
  } else if (arena.eagerWinner) {
    resolveInFavorOf(pointer, *arena.eagerWinner);
  }
}

void GestureArenaManager::resolveInFavorOf(int pointer, GestureArenaMember& winner) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  std::vector<GestureArenaMember*> members = std::move(it->second.members);
  arenas_.erase(it);
  for (GestureArenaMember* member : members) {
    if (member != &winner) member->rejectGesture(pointer);
  }
  winner.acceptGesture(pointer);
}

}  // namespace ui
