// Mode 13h, the launch guard, the bank and page hooks, and the layer's
// start-up and exit steps.
#include "gfx/video.h"

#include <cstring>

#include "services/config.h"
#include "gfx/frames.h"
#include "gfx/icons.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "pc/pc.h"

void (*SelectVideoBank)(uint8_t Bank) = nullptr;
void (*ShowVideoPage)(uint8_t Page) = nullptr;
pc::FarPtr HeapMark;

static pc::Proc VideoExitSave = nullptr;

void ResetGfxGlobals() {
  SelectVideoBank = nullptr;
  ShowVideoPage = nullptr;
  HeapMark = {};
  VideoExitSave = nullptr;
  ResetFrameGlobals();
  ResetIconGlobals();
  ResetMouseGlobals();
  ResetPaletteGlobals();
}

static constexpr uint16_t kSegmentSelectPort = 0x3CD;
static constexpr uint16_t kSequencerPort = 0x3C4;
static constexpr uint8_t kSequencerBankIndex = 0x0E;
static constexpr uint16_t kCrtcPort = 0x3D4;
static constexpr uint8_t kCrtcStartHigh = 0x0C;
static constexpr uint8_t kCrtcStartLow = 0x0D;
static constexpr uint16_t kPageStart = 0x4000;  // 64 KiB in the CRTC's 4-byte units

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

void PortBankSelect(uint8_t Bank) { pc::OutPort(kSegmentSelectPort, Bank); }

void SequencerBankSelect(uint8_t Bank) {
  // The card's bank bit 1 is inverted on writes.
  pc::OutPortW(kSequencerPort,
               pc::Registers::Word(static_cast<uint8_t>(Bank ^ 2), kSequencerBankIndex));
}

void CrtcPageShow(uint8_t Page) {
  const uint16_t start = static_cast<uint16_t>(Page * kPageStart);
  pc::OutPortW(kCrtcPort, pc::Registers::Word(pc::Registers::Hi(start), kCrtcStartHigh));
  pc::OutPortW(kCrtcPort, pc::Registers::Word(pc::Registers::Lo(start), kCrtcStartLow));
}

void NoBankSwitch(uint8_t Bank) { (void)Bank; }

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
