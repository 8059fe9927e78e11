/*
 * Keeps one shared set of stubs, with a do-nothing round link while none is set.
 */
#include "gameplay/GameplayStubs.h"

GameplayStubs& GameplayStubs::Get() {
  static GameplayStubs stubs;
  return stubs;
}

void GameplayStubs::Reset() { *this = GameplayStubs(); }

RoundLink& GameplayStubs::Round() {
  static RoundLink nothing;
  return round != nullptr ? *round : nothing;
}
