// The two video pages: the hooks that pick the bank the video window writes
// and the page the screen shows, one pair per kind of card.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "pc/pc.h"

void (*SelectVideoBank)(uint8_t Bank) = nullptr;
void (*ShowVideoPage)(uint8_t Page) = nullptr;

void ResetVideoPageGlobals() {
  SelectVideoBank = nullptr;
  ShowVideoPage = nullptr;
}

static constexpr uint16_t kSegmentSelectPort = 0x3CD;
static constexpr uint16_t kSequencerPort = 0x3C4;
static constexpr uint8_t kSequencerBankIndex = 0x0E;
static constexpr uint16_t kCrtcPort = 0x3D4;
static constexpr uint8_t kCrtcStartHigh = 0x0C;
static constexpr uint8_t kCrtcStartLow = 0x0D;
static constexpr uint16_t kPageStart = 0x4000;  // 64 KiB in the CRTC's 4-byte units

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
