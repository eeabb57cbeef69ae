// The floor's worklet: asked for sound as the page's is, it gives zeros.
registerProcessor('silence', class extends AudioWorkletProcessor {
  process(inputs, outputs) {
    outputs[0][0].fill(0);
    return true;
  }
});
