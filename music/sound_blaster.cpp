#include "music/music.h"
#include "music/music_internal.h"

#include "services/services.h"
#include "pc/pc.h"

uint16_t OutputRate;
uint16_t SbResetPort;
uint16_t SbReadPort;
uint16_t SbWritePort;
uint16_t SbAvailPort;
uint8_t DmaPage;
uint16_t DmaAddress;

namespace {

// DSP commands.
constexpr uint8_t kDspSetTimeConstant = 0x40;
constexpr uint8_t kDspDmaOutput8 = 0x14;
constexpr uint8_t kDspHaltDma = 0xD0;
constexpr uint8_t kDspSpeakerOn = 0xD1;
constexpr uint8_t kDspResetAnswer = 0xAA;

// DMA channel 1 of the first 8237 and the interrupt controller.
constexpr uint16_t kDmaMaskPort = 0x0A;
constexpr uint16_t kDmaModePort = 0x0B;
constexpr uint16_t kDmaFlipFlopPort = 0x0C;
constexpr uint16_t kDmaAddressPort = 0x02;
constexpr uint16_t kDmaCountPort = 0x03;
constexpr uint16_t kDmaPagePort = 0x83;
constexpr uint8_t kDmaMaskChannel1 = 0x05;
constexpr uint8_t kDmaUnmaskChannel1 = 0x01;
// 59h: single transfer (01), address increment (0), auto-initialise (1),
// read, memory to card (10), channel 1 (01). Single, because the DSP asks
// for one byte per sample; auto-initialise, because the count covers the
// whole ring of three blocks and the controller starts over at its
// beginning by itself, while the DSP is told one block at a time.
constexpr uint8_t kDmaModeRing = 0x59;
constexpr uint16_t kPicMaskPort = 0x21;

// Each port read is an ISA bus cycle of about 1 us, so this many reads of
// the busy bit are about 10 ms. A DSP that is still busy after that is
// not there (or hung): the byte is dropped, so with no card the program
// runs on in silence instead of waiting for ever.
constexpr int kSbWriteTries = 10000;
constexpr int kSbResetTries = 500;
constexpr int kSbResetHoldReads = 3;
constexpr uint16_t kProbeSize = 32768;
constexpr uint16_t kRingSlack = 100;

pc::Handler SavedSbVector;
pc::Proc SavedExitProc;

uint8_t SbVector() { return static_cast<uint8_t>(ConfigRecord.SbIrq + 8); }

// Lines above 7 belong to the second controller, which is not used: they
// have no bit in the master's mask, so nothing is unmasked for them.
uint8_t SbMaskBit() {
  return ConfigRecord.SbIrq < 8 ? static_cast<uint8_t>(1u << ConfigRecord.SbIrq) : uint8_t{0};
}

uint8_t Lo(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
uint8_t Hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }

// A heap block for the ring whose first `want` bytes do not cross a 64 KiB
// physical boundary, which the DMA controller cannot cross.
pc::FarPtr AllocateRing(uint16_t want) {
  const pc::FarPtr probe = pc::GetMem(kProbeSize);
  const uint32_t room = 0x10000u - (probe.Linear() & 0xFFFFu);
  pc::FarPtr ring;
  if (room < want) {
    // The ring goes beyond the probe, and so beyond the boundary.
    ring = pc::GetMem(want);
    pc::FreeMem(probe, kProbeSize);
  } else {
    pc::FreeMem(probe, kProbeSize);
    ring = pc::GetMem(want);
  }
  return ring;
}

}  // namespace

void ResetSoundBlasterGlobals() {
  OutputRate = 0;
  SbResetPort = SbReadPort = SbWritePort = SbAvailPort = 0;
  DmaPage = 0;
  DmaAddress = 0;
  SavedSbVector = nullptr;
  SavedExitProc = nullptr;
}

void SbSetPorts() {
  SbResetPort = static_cast<uint16_t>(ConfigRecord.SbPort + 0x06);
  SbReadPort = static_cast<uint16_t>(ConfigRecord.SbPort + 0x0A);
  SbWritePort = static_cast<uint16_t>(ConfigRecord.SbPort + 0x0C);
  SbAvailPort = static_cast<uint16_t>(ConfigRecord.SbPort + 0x0E);
}

void SbReset() {
  pc::OutPort(SbResetPort, 1);
  // The line has to stay high for at least 3 us. An empty counting loop
  // costs no machine time here, so the wait reads the DSP's write status
  // (no side effects) instead: each read is a bus cycle of at least 1 us.
  for (int n = 0; n < kSbResetHoldReads; ++n) pc::InPort(SbWritePort);
  pc::OutPort(SbResetPort, 0);
  // The answer is not looked at: output is set up either way.
  for (int n = 0; n < kSbResetTries; ++n) {
    if (pc::InPort(SbReadPort) == kDspResetAnswer) break;
  }
}

void SbWrite(uint8_t Value) {
  for (int n = 0; n < kSbWriteTries; ++n) {
    if ((pc::InPort(SbWritePort) & 0x80) == 0) {
      pc::OutPort(SbWritePort, Value);
      return;
    }
  }
}

void SbSetTimeConstant(uint16_t Rate) {
  SbWrite(kDspSetTimeConstant);
  SbWrite(static_cast<uint8_t>((256 - 1000000 / Rate) & 0xFF));
}

void SbStartTransfer(uint8_t Page, uint16_t Address, uint16_t RingSize, uint16_t Block) {
  pc::OutPort(kDmaMaskPort, kDmaMaskChannel1);
  // Any byte clears the flip-flop, so the address and the count that
  // follow go low byte first.
  pc::OutPort(kDmaFlipFlopPort, 0x05);
  pc::OutPort(kDmaModePort, kDmaModeRing);
  pc::OutPort(kDmaAddressPort, Lo(Address));
  pc::OutPort(kDmaAddressPort, Hi(Address));
  pc::OutPort(kDmaPagePort, Page);
  const uint16_t count = static_cast<uint16_t>(RingSize - 1);
  pc::OutPort(kDmaCountPort, Lo(count));
  pc::OutPort(kDmaCountPort, Hi(count));
  pc::OutPort(kDmaMaskPort, kDmaUnmaskChannel1);
  const uint16_t length = static_cast<uint16_t>(Block - 1);
  SbWrite(kDspDmaOutput8);
  SbWrite(Lo(length));
  SbWrite(Hi(length));
}

void SbInterrupt() {
  pc::InPort(SbAvailPort);
  pc::EnableInterrupts();
  pc::OutPort(pc::kPicCommandPort, pc::kPicEndOfInterrupt);
  // The DMA controller has moved on to the next block by itself; the DSP
  // is restarted before the mixing so the card never waits for the mixer.
  const uint16_t length = static_cast<uint16_t>(BlockLength - 1);
  SbWrite(kDspDmaOutput8);
  SbWrite(Lo(length));
  SbWrite(Hi(length));
  MixBlock();
}

void StartOutput() {
  uint32_t K;
  if (ConfigRecord.SoundDevice == 2) {
    K = 16;
  } else if (ConfigRecord.SoundDevice == 3) {
    K = 8;
  } else {
    return;
  }
  SbReset();
  SbWrite(kDspSpeakerOn);
  MasterVolume = 255;
  // The rate the DSP's time constant really gives: 16393 or 8196 Hz.
  OutputRate = static_cast<uint16_t>(1000000u / (1000000u / (K * 1024u)));
  BuildPitchTables(OutputRate);
  BlockLength = static_cast<uint16_t>((OutputRate + 25) / 50);

  const uint16_t ring_size = static_cast<uint16_t>(3 * BlockLength);
  RingBuffer = AllocateRing(static_cast<uint16_t>(ring_size + kRingSlack));
  WritePos = RingBuffer.ofs;
  RingEnd = static_cast<uint16_t>(RingBuffer.ofs + ring_size);
  pc::FillMem(RingBuffer, ring_size, 0x80);
  const uint32_t physical = RingBuffer.Linear();
  DmaPage = static_cast<uint8_t>((physical >> 16) & 0x0F);
  DmaAddress = static_cast<uint16_t>(physical & 0xFFFF);

  ResetChannels();
  SequencerPaused = true;
  SbSetTimeConstant(OutputRate);
  SavedSbVector = pc::GetIntVec(SbVector());
  pc::SetIntVec(SbVector(), SbInterrupt);
  pc::OutPort(kPicMaskPort, static_cast<uint8_t>(pc::InPort(kPicMaskPort) & ~SbMaskBit()));
  MixBlock();
  MixBlock();
  SbStartTransfer(DmaPage, DmaAddress, ring_size, BlockLength);
}

void StopOutput() {
  if (!MusicDevice() || OutputRate == 0) return;
  SbWrite(kDspHaltDma);
  pc::OutPort(kDmaMaskPort, kDmaMaskChannel1);
  pc::OutPort(kPicMaskPort, static_cast<uint8_t>(pc::InPort(kPicMaskPort) | SbMaskBit()));
  pc::SetIntVec(SbVector(), SavedSbVector);
  MuteAll();
  SequencerPaused = true;
  OutputRate = 0;
}

void MusicExitProc() {
  StopOutput();
  pc::ExitProc = SavedExitProc;
}

void MusicStart() {
  OutputRate = 0;
  SavedExitProc = pc::ExitProc;
  pc::ExitProc = MusicExitProc;
}
