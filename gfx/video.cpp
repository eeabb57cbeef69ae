// Mode 13h, the launch guard, and the layer's start-up and exit steps.
#include <cstring>

#include "services/services.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "pc/pc.h"

pc::FarPtr HeapMark;

static pc::Proc VideoExitSave = nullptr;

void ResetVideoGlobals() {
  HeapMark = {};
  VideoExitSave = nullptr;
}

bool ParamPresent(const std::string& Text) {
  for (uint16_t i = 1; i <= pc::ParamCount(); ++i) {
    std::string arg = pc::ParamStr(i);
    for (char& c : arg) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (arg == Text) return true;
  }
  return false;
}

void FillBytes(uint8_t* Dest, uint16_t Count, uint8_t Value) {
  std::memset(Dest, Value, Count);
}

void StartVideo() {
  if (!ParamPresent("-RUN")) pc::Halt(255);
  pc::Registers r;
  r.set_ah(0x0F);
  pc::Int10(r);
  if (r.al() == 0x13) {
    // Already in 256-colour mode: clear both pages but leave the DAC alone.
    SelectVideoBank(0);
    FillBytes(pc::VideoWindow(), kScreenBytes, 0);
    SelectVideoBank(1);
    FillBytes(pc::VideoWindow(), kScreenBytes, 0);
  } else {
    r = {};
    r.ax = 0x0012;
    pc::Int10(r);
    r = {};
    r.ax = 0x0013;
    pc::Int10(r);
  }
  SelectVideoBank(0);
  ShowVideoPage(0);
}

void VideoStart() {
  pc::Mark(HeapMark);
  // Start-up insists on this much free heap; the continue screen releases
  // it all again at HeapMark before it draws anything.
  pc::GetMem(65535);
  pc::GetMem(65535);
  const pc::FarPtr work = pc::GetMem(20000);
  pc::FillMem(work, 20000, 0);
  std::memset(FrameSegments, 0, sizeof FrameSegments);
  switch (ConfigRecord.VideoCard) {
    case 0:
      SelectVideoBank = PortBankSelect;
      ShowVideoPage = CrtcPageShow;
      break;
    case 1:
      SelectVideoBank = SequencerBankSelect;
      ShowVideoPage = CrtcPageShow;
      break;
    default:
      // Unknown cards get the scheme every VGA supports rather than no hooks.
      SelectVideoBank = NoBankSwitch;
      ShowVideoPage = NoBankSwitch;
      break;
  }
  VideoExitSave = pc::ExitProc;
  pc::ExitProc = VideoExitProc;
}

void VideoExitProc() {
  // Every way out of a program started without the switch ends with 255;
  // the exit procedures before this one do not run then.
  if (!ParamPresent("-RUN")) pc::Halt(255);
  pc::ExitProc = VideoExitSave;
}
