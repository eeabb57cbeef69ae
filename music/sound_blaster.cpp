#include "music/sound_blaster.h"

#include "services/config.h"
#include "music/mixer.h"
#include "music/player_state.h"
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
constexpr uint8_t DspSetTimeConstant = 0x40;
constexpr uint8_t DspDmaOutput8 = 0x14;
constexpr uint8_t DspHaltDma = 0xD0;
constexpr uint8_t DspSpeakerOn = 0xD1;
constexpr uint8_t DspResetAnswer = 0xAA;

// DMA channel 1 of the first 8237 and the interrupt controller.
constexpr uint16_t DmaMaskPort = 0x0A;
constexpr uint16_t DmaModePort = 0x0B;
constexpr uint16_t DmaFlipFlopPort = 0x0C;
constexpr uint16_t DmaAddressPort = 0x02;
constexpr uint16_t DmaCountPort = 0x03;
constexpr uint16_t DmaPagePort = 0x83;
constexpr uint8_t DmaMaskChannel1 = 0x05;
constexpr uint8_t DmaUnmaskChannel1 = 0x01;
// Single transfer, auto-initialise, address increment, read (memory to
// card), channel 1.
constexpr uint8_t DmaModeRing = 0x59;
constexpr uint16_t PicCommandPort = 0x20;
constexpr uint16_t PicMaskPort = 0x21;
constexpr uint8_t PicEndOfInterrupt = 0x20;

// Each port read is an ISA bus cycle of about 1 us, so this many reads of
// the busy bit are about 10 ms. A DSP that is still busy after that is
// not there (or hung): the byte is dropped, so with no card the program
// runs on in silence instead of waiting for ever.
constexpr int SbWriteTries = 10000;
constexpr int SbResetTries = 500;
constexpr int SbResetHoldReads = 3;
constexpr uint16_t ProbeSize = 32768;
constexpr uint16_t RingSlack = 100;

pc::Handler SavedSbVector;
pc::Proc SavedExitProc;

bool MusicDevice() { return ConfigRecord.SoundDevice == 2 || ConfigRecord.SoundDevice == 3; }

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
  const pc::FarPtr probe = pc::GetMem(ProbeSize);
  const uint32_t room = 0x10000u - (probe.Linear() & 0xFFFFu);
  pc::FarPtr ring;
  if (room < want) {
    // The ring goes beyond the probe, and so beyond the boundary.
    ring = pc::GetMem(want);
    pc::FreeMem(probe, ProbeSize);
  } else {
    pc::FreeMem(probe, ProbeSize);
    ring = pc::GetMem(want);
  }
  return ring;
}

}  // namespace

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
  for (int n = 0; n < SbResetHoldReads; ++n) pc::InPort(SbWritePort);
  pc::OutPort(SbResetPort, 0);
  // The answer is not looked at: output is set up either way.
  for (int n = 0; n < SbResetTries; ++n) {
    if (pc::InPort(SbReadPort) == DspResetAnswer) break;
  }
}

void SbWrite(uint8_t Value) {
  for (int n = 0; n < SbWriteTries; ++n) {
    if ((pc::InPort(SbWritePort) & 0x80) == 0) {
      pc::OutPort(SbWritePort, Value);
      return;
    }
  }
}

void SbSetTimeConstant(uint16_t Rate) {
  SbWrite(DspSetTimeConstant);
  SbWrite(static_cast<uint8_t>((256 - 1000000 / Rate) & 0xFF));
}

void SbStartTransfer(uint8_t Page, uint16_t Address, uint16_t RingSize, uint16_t Block) {
  pc::OutPort(DmaMaskPort, DmaMaskChannel1);
  pc::OutPort(DmaFlipFlopPort, 0x05);
  pc::OutPort(DmaModePort, DmaModeRing);
  pc::OutPort(DmaAddressPort, Lo(Address));
  pc::OutPort(DmaAddressPort, Hi(Address));
  pc::OutPort(DmaPagePort, Page);
  const uint16_t count = static_cast<uint16_t>(RingSize - 1);
  pc::OutPort(DmaCountPort, Lo(count));
  pc::OutPort(DmaCountPort, Hi(count));
  pc::OutPort(DmaMaskPort, DmaUnmaskChannel1);
  const uint16_t length = static_cast<uint16_t>(Block - 1);
  SbWrite(DspDmaOutput8);
  SbWrite(Lo(length));
  SbWrite(Hi(length));
}

void SbInterrupt() {
  pc::InPort(SbAvailPort);
  pc::EnableInterrupts();
  pc::OutPort(PicCommandPort, PicEndOfInterrupt);
  // The DMA controller has moved on to the next block by itself; the DSP
  // is restarted before the mixing so the card never waits for the mixer.
  const uint16_t length = static_cast<uint16_t>(BlockLength - 1);
  SbWrite(DspDmaOutput8);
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
  SbWrite(DspSpeakerOn);
  MasterVolume = 255;
  // The rate the DSP's time constant really gives: 16393 or 8196 Hz.
  OutputRate = static_cast<uint16_t>(1000000u / (1000000u / (K * 1024u)));
  BuildPitchTables(OutputRate);
  BlockLength = static_cast<uint16_t>((OutputRate + 25) / 50);

  const uint16_t ring_size = static_cast<uint16_t>(3 * BlockLength);
  RingBuffer = AllocateRing(static_cast<uint16_t>(ring_size + RingSlack));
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
  pc::OutPort(PicMaskPort, static_cast<uint8_t>(pc::InPort(PicMaskPort) & ~SbMaskBit()));
  MixBlock();
  MixBlock();
  SbStartTransfer(DmaPage, DmaAddress, ring_size, BlockLength);
}

void StopOutput() {
  if (!MusicDevice() || OutputRate == 0) return;
  SbWrite(DspHaltDma);
  pc::OutPort(DmaMaskPort, DmaMaskChannel1);
  pc::OutPort(PicMaskPort, static_cast<uint8_t>(pc::InPort(PicMaskPort) | SbMaskBit()));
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
