#!/bin/bash
# The server's program links nothing of the scene, the widgets, the interface or the window:
# no symbol of their classes, and no SDL library.
set -u
program="$1"
found=$(nm -C "$program" | grep -E 'stackmate::(Table|UserInterface|Views|MENU_PieceSpawner|PieceNodes|Markers|SceneLink|AIBattle|Dialog2|Dialog2Box|Button|InputField|StartMenu)::|SDL_' | head -5)
if [ -n "$found" ]; then
  echo "scene, widget or SDL symbols in $program:"
  echo "$found"
  exit 1
fi
if ldd "$program" | grep -i sdl; then
  echo "$program loads an SDL library"
  exit 1
fi
echo "no scene, widget or SDL code in $program"
