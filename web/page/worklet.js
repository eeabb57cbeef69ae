// The card's sound in the browser's audio thread. Samples come from the
// page in blocks, 8-bit unsigned as the card played them, at the card's
// rate; when the audio context runs at another rate (a browser that would
// not take the card's), they are resampled here, once, linearly.
//
// Nothing plays until a starting queue has built up, so the stream has
// that much in hand against a page that is late to hand over the next
// block; from then on, every sample the output asks for and the queue
// does not hold is counted as missed, and every render quantum with any
// missed as an underrun. Once the page says the program has ended, the
// queue plays out and a short one is no longer an underrun.
class ContSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.startQueue = options.processorOptions.startQueueSeconds * sampleRate;
    this.blocks = [];     // Uint8Array blocks at their rate
    this.offset = 0;      // position in the first block, in its samples (fractional when resampling)
    this.queuedOut = 0;   // what the queue holds, in output samples
    this.started = false;
    this.ended = false;
    this.underruns = 0;
    this.missed = 0;
    this.played = 0;
    this.sinceReport = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.samples) {
      const block = { samples: message.samples, step: message.rate / sampleRate };
      this.blocks.push(block);
      this.queuedOut += message.samples.length / block.step;
    } else if (message.end) {
      this.ended = true;
      this.report();
    } else if (message.ask) {
      this.report();
    }
  }

  report() {
    this.port.postMessage({
      underruns: this.underruns, missed: this.missed, played: this.played,
      queued: Math.round(this.queuedOut), started: this.started, ended: this.ended, rate: sampleRate,
    });
  }

  // The next output sample, or undefined when the queue is empty.
  next() {
    while (this.blocks.length) {
      const block = this.blocks[0];
      const at = this.offset;
      const i = Math.floor(at);
      if (i < block.samples.length) {
        let value = block.samples[i];
        if (block.step !== 1) {
          // Linear between this sample and the next, the next block's
          // first when this one ends.
          const following = i + 1 < block.samples.length ? block.samples[i + 1]
            : (this.blocks[1] ? this.blocks[1].samples[0] : value);
          value += (following - value) * (at - i);
        }
        this.offset = at + block.step;
        this.queuedOut -= 1;
        return (value - 128) / 128;
      }
      this.offset = at - block.samples.length;
      this.blocks.shift();
    }
    this.queuedOut = 0;
    return undefined;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!this.started && (this.queuedOut >= this.startQueue || (this.ended && this.queuedOut > 0)))
      this.started = true;
    let short = 0;
    for (let i = 0; i < out.length; ++i) {
      const value = this.started ? this.next() : undefined;
      if (value === undefined) {
        out[i] = 0;
        if (this.started) ++short;
      } else {
        out[i] = value;
        ++this.played;
      }
    }
    for (let c = 1; c < outputs[0].length; ++c) outputs[0][c].set(out);
    if (short && !this.ended) {
      ++this.underruns;
      this.missed += short;
    }
    this.sinceReport += out.length;
    if (this.sinceReport >= sampleRate / 4) {
      this.sinceReport = 0;
      this.report();
    }
    return true;
  }
}

registerProcessor('cont-sound', ContSound);
