// The program's entry: every layer's start step in order, then the
// countdown that offers the player a continue, and the exit code that
// tells the launching game what happened.
#include "app/app.h"
#include "app/app_internal.h"

#include "services/services.h"
#include "bank/bank.h"
#include "gfx/gfx.h"
#include "input/input.h"
#include "music/music.h"
#include "pc/pc.h"

uint16_t CountdownStep;
uint32_t WaitCount;
pc::FarPtr StripBuffer;
uint16_t ModuleHandle;

void ResetContinueScreenGlobals() {
  CountdownStep = 0;
  WaitCount = 0;
  StripBuffer = {};
  ModuleHandle = 0;
}

namespace {

// Rows 50 to 94 of page 0, full width: the strip behind the digits.
constexpr uint16_t kStripOffset = 50 * 320;
constexpr uint16_t kStripSize = 45 * 320;
constexpr int16_t kDigitX = 140;
constexpr int16_t kDigitY = 50;
constexpr uint16_t kSteps = 10;
constexpr uint32_t kPausesPerStep = 1000;

constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanEscape = 0x01;

constexpr uint8_t kExitContinued = 10;
constexpr uint8_t kExitCountdownOver = 100;

void SetDisplay(bool on) {
  pc::Registers r;
  r.set_ah(0x12);
  r.set_bl(0x36);
  r.set_al(on ? 0x00 : 0x01);
  pc::Int10(r);
}

// The timer handler keeps these fresh; they are only read here, never
// cleared. With no credits left a continue cannot be paid for, so it is
// refused: the countdown runs out and the files stay as they are, rather
// than the credit count wrapping round to 255.
bool ContinueInput() {
  if (ConfigRecord.Credits == 0) return false;
  return Controls[Fire1] != 0 || Controls[Fire2] != 0 || KeySnapshot[kScanEnter] != 0 ||
         KeySnapshot[kScanSpace] != 0 || KeySnapshot[kScanEscape] != 0;
}

void StartLayers() {
  LoadConfig();
  pc::ConsoleStart();
  JoystickStart();
  InitBankNames();
  SbSetPorts();
  MusicStart();
  VideoStart();
  MouseStart();
  ControlsStart();
  TimerStart();
  IconStart();
}

}  // namespace

void ContinueScreen() {
  StartLayers();

  // The video layer's start-up buffers are not needed here.
  pc::Release(HeapMark);
  StripBuffer = pc::GetMem(kStripSize + 1);
  StartVideo();
  LoadFrameSet("zunko1.jft");

  // Build the picture unseen.
  SetDisplay(false);
  LoadPcx("cont3.pcx");
  // Straight to the DAC: the kept palette still has the picture's colours
  // here, so the fade darkens these two from those.
  constexpr uint8_t kGreys[] = {30, 30, 30, 50, 50, 50};
  pc::OutPort(0x3C8, 253);
  for (const uint8_t v : kGreys) pc::OutPort(0x3C9, v);
  LoadIconSet("contdig.ico");
  DrawText(240, 185, "CREDITS: " + DecimalStr(ConfigRecord.Credits));
  SelectVideoBank(0);
  ShowVideoPage(0);

  LoadModule("continue.mod", ModuleHandle, false);
  StartOutput();
  PlayModule(ModuleHandle);
  MasterVolume = 255;
  SetDisplay(true);

  CountdownStep = 0;
  pc::CopyToArena(pc::VideoWindow() + kStripOffset, StripBuffer, kStripSize);
  for (;;) {
    // Restoring the strip erases the previous digit.
    pc::CopyFromArena(StripBuffer, pc::VideoWindow() + kStripOffset, kStripSize);
    SelectVideoBank(0);
    DrawImage(IconTable[CountdownStep], pc::VideoWindow(), kDigitX, kDigitY);
    WaitCount = 1;
    for (;;) {
      pc::Delay(2);
      if (ContinueInput() || WaitCount == kPausesPerStep) break;
      ++WaitCount;
    }
    ++CountdownStep;
    if (ContinueInput() || CountdownStep == kSteps) break;
  }

  FadeOut();
  StopOutput();
  FreeModule();
  // A continue during the last digit comes too late.
  if (CountdownStep >= kSteps) pc::Halt(kExitCountdownOver);
  --ConfigRecord.Credits;
  SaveConfig();
  pc::Halt(kExitContinued);
}
