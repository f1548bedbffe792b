#include "commands/copy_move.h"

#include "dialogs/copy_params_dialog.h"

namespace fenrik {

// The copy engine lands next: until then the transfers do nothing.
void CopyCommand(CommandContext&) {}
void MoveCommand(CommandContext&) {}
void CopyAsCommand(CommandContext&) {}
void MoveAsCommand(CommandContext&) {}
void DuplicateCommand(CommandContext&) {}

void CopyParamsCommand(CommandContext& context, CopySet set) {
  const bool move = set == CopySet::Move;
  CopyParamsDialog(context.dialogs,
                   move ? "------ Move-Parameter ------" : "------ Copy-Parameter ------",
                   context.state.copyParams.sets[move ? 1 : 0]);
}

}  // namespace fenrik
