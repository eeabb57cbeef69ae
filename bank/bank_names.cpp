// The program's names, from which the bank's and the staging file's come.
#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "pc/pc.h"

std::string ProgramName;
std::string BankFileName;

void ResetBankNamesGlobals() {
  ProgramName.clear();
  BankFileName.clear();
}

void InitBankNames() {
  // The name part of the program path: after the directory (DOS or host
  // separators), before the extension, at most 8 characters.
  const std::string path = pc::ParamStr(0);
  const std::size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > 8) name.resize(8);
  ProgramName = name;
  BankFileName = "zunko.-0";
}


std::string StagingFileName() { return ProgramName + ".$$$"; }
