#include "tools/demo/demo_folder.h"

#include "tools/demo/digits.h"
#include "tools/demo/font.h"
#include "tools/demo/game_files.h"
#include "tools/demo/picture.h"
#include "tools/demo/tune.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/icon_set_writer.h"
#include "tools/lib/module_writer.h"
#include "tools/lib/pcx_writer.h"

namespace demo {

std::vector<tools::BankEntry> BankEntries() {
  const Picture picture = PaintPicture();
  return {
      {"CONT3.PCX", tools::WritePcx(picture.image, picture.palette)},
      {"ZUNKO1.JFT", tools::WriteFrameSet(MakeFont())},
      {"CONTDIG.ICO", tools::WriteIconSet(MakeDigits())},
      {"CONTINUE.4MD", tools::WriteModule(ComposeTune())},
  };
}

void WriteDemoFolder(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  tools::PackBank(directory / kBankName, BankEntries());
  tools::WriteFileAtomic(directory / "ZUNKO.CFG", ConfigBytes());
  tools::WriteFileAtomic(directory / "ZUNKO.TOP", ScoreBytes());
}

}  // namespace demo
