// The bank layer's reset: each file clears its own globals.
#include "bank/bank.h"

#include "bank/bank_internal.h"

void ResetBankGlobals() {
  ResetBankNamesGlobals();
  ResetBankStreamGlobals();
  ResetStagingGlobals();
}
