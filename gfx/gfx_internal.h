// What the picture's files share: the video hooks and geometry, the
// palette copies, the mouse driver calls, the image records of the icon and
// frame sets, and the parts of ResetGfxGlobals.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/image_record.h"
#include "pc/types.h"

// The video: the launch guard, the exit step, the bank and page hooks
// VideoStart chooses from.
bool ParamPresent(const std::string& Text);
void VideoExitProc();
void FillBytes(uint8_t* Dest, uint16_t Count, uint8_t Value);
void PortBankSelect(uint8_t Bank);       // ET4000-type segment select
void SequencerBankSelect(uint8_t Bank);  // Trident-type sequencer register
void CrtcPageShow(uint8_t Page);         // display start address
void NoBankSwitch(uint8_t Bank);         // plain VGA: one page

// Mode 13h screen geometry.
inline constexpr int16_t kScreenWidth = 320;
inline constexpr int16_t kScreenHeight = 200;
inline constexpr uint16_t kScreenBytes = 64000;

// VideoCard values that have a second page; any other value is a plain VGA.
inline bool HasSecondPage(uint8_t Card) { return Card == 0 || Card == 1; }

// The palette: 256 entries of red, green, blue, one byte each, DAC values
// 0..63.
using Palette = std::array<uint8_t, 768>;

// The last picture's colours (read back from the DAC in grey mode), the copy
// the closing fade starts from, and the copy the fade darkens.
extern Palette PicturePalette;
extern Palette WorkPalette;
extern Palette FadePalette;

void UploadPalette(const Palette& P);
void ApplyPalette();
void SumToGrey(uint8_t First, uint8_t Count);

// The mouse driver's calls, and its event handler: keeps the pointer
// position in screen pixels.
void MouseExitProc();
void MouseReset();
void SetMouseHandler(pc::MouseHandler Handler);
void SetMouseRange(uint16_t MinX, uint16_t MinY, uint16_t MaxX, uint16_t MaxY);
void SetMickeyRatio(uint16_t H, uint16_t V);
void SetMousePos(uint16_t X, uint16_t Y);
void MouseEvent(const pc::Registers& r);

extern bool MousePresent;
extern uint16_t MouseX;
extern uint16_t MouseY;

// The frame set's slots, by character code. 0: empty slot.
extern uint16_t FrameSegments[format::kFrameSlots];

// What the icon-set and frame-set loaders share: reading one ImageRecord
// (formats/image_record.h) from the open bank entry into a heap block of
// its own.

// The address of a linear arena position with the smallest offset, so that
// up to 65,520 bytes from it lie inside one segment. Every position passed
// lies inside a heap block, and the heap ends at FFFF:0000 at the highest,
// so the segment always fits.
pc::FarPtr NormalizedPtr(uint32_t Linear);

// Reads the next record's Width and Height and steps back to its start.
// False when the entry ends inside (or right at) the header: no image can
// come of that. The four bytes pass through a local buffer of the loader
// on the program's stack, so the heap holds only the images.
bool PeekImageHeader(uint16_t& Width, uint16_t& Height);

// The record's size, Width x Height + 4, computed wide; sizes past 16 bits
// cannot be stored or drawn and end the program with an abort line naming
// the entry.
uint16_t ImageRecordSize(uint16_t Width, uint16_t Height, uint32_t Limit,
                         const std::string& Name);

// Reads Size bytes of the entry into the block at Block; whatever a record
// cut short by the end of the entry leaves unread is made 0 (transparent).
void ReadImageRecord(pc::FarPtr Block, uint16_t Size);

// The parts of ResetGfxGlobals, each beside the globals it clears.
void ResetVideoGlobals();
void ResetVideoPageGlobals();
void ResetFrameGlobals();
void ResetIconGlobals();
void ResetMouseGlobals();
void ResetPaletteGlobals();
