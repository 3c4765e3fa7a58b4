#!/usr/bin/python3
"""A tiny stand-in for the speech model: the file names, inputs and outputs the speech pipeline expects.

The encoder passes the log-mel features through; the decoder ignores the audio and answers, token by
token, a fixed sequence: a timestamp, the words given, a closing timestamp, end of text. So a
transcription always yields those words, and loading, progress and failures behave as with the real files.

usage: make-stt-model.py OUT_DIR WORD [WORD ...]   (each word one token, written after a space)
"""
import json
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

VOCAB = 51864
EOS = 50256          # <|endoftext|>
SOT = 50257          # <|startoftranscript|>
NO_TS = 50362        # <|notimestamps|>
TS0 = NO_TS + 1      # <|0.00|>
FIRST_WORD = 1000
PAD_BYTES = 256 * 1024  # each model file carries this much ballast, so downloads report progress


def special_tokens():
    names = {EOS: '<|endoftext|>', SOT: '<|startoftranscript|>', 50358: '<|translate|>', 50359: '<|transcribe|>',
             50360: '<|startoflm|>', 50361: '<|startofprev|>', NO_TS: '<|notimestamps|>'}
    for i in range(50258, 50358):
        names.setdefault(i, '<|lang%d|>' % i)
    for i in range(1501):
        names[TS0 + i] = '<|%.2f|>' % (i * 0.02)
    return names


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid('', 13)], producer_name='stt-stand-in')
    model.ir_version = 8
    onnx.checker.check_model(model)
    onnx.save(model, path)


def ballast(name):
    return numpy_helper.from_array(np.arange(PAD_BYTES // 4, dtype=np.float32), name)


def encoder(path):
    x = helper.make_tensor_value_info('input_features', TensorProto.FLOAT, ['batch', 80, 'frames'])
    y = helper.make_tensor_value_info('last_hidden_state', TensorProto.FLOAT, ['batch', 'frames', 80])
    node = helper.make_node('Transpose', ['input_features'], ['last_hidden_state'], perm=[0, 2, 1])
    save(helper.make_graph([node], 'encoder', [x], [y], initializer=[ballast('ballast')]), path)


def decoder(path, steps):
    """steps: (last token, next token) pairs; any other last token is followed by end of text."""
    table = np.zeros((len(steps), VOCAB), dtype=np.float32)
    for row, (_, token) in enumerate(steps):
        table[row, token] = 20.0
    bias = np.zeros((VOCAB,), dtype=np.float32)
    bias[EOS] = 1.0
    ids = helper.make_tensor_value_info('input_ids', TensorProto.INT64, ['batch', 'tokens'])
    enc = helper.make_tensor_value_info('encoder_hidden_states', TensorProto.FLOAT, ['batch', 'frames', 80])
    out = helper.make_tensor_value_info('logits', TensorProto.FLOAT, ['batch', 1, VOCAB])
    const = lambda name, v: numpy_helper.from_array(np.array(v, dtype=np.int64), name)
    nodes = [
        helper.make_node('Slice', ['input_ids', 'minus_one', 'end', 'one'], ['last']),        # [b, 1]
        helper.make_node('Equal', ['last', 'keys'], ['hit']),                                # [b, steps]
        helper.make_node('Cast', ['hit'], ['weight'], to=TensorProto.FLOAT),
        helper.make_node('MatMul', ['weight', 'table'], ['scores']),                         # [b, vocab]
        helper.make_node('Add', ['scores', 'bias'], ['biased']),
        helper.make_node('Unsqueeze', ['biased', 'one'], ['logits']),                        # [b, 1, vocab]
    ]
    inits = [numpy_helper.from_array(table, 'table'), numpy_helper.from_array(bias, 'bias'),
             const('keys', [k for k, _ in steps]), const('minus_one', [-1]), const('end', [2 ** 62]),
             const('one', [1]), ballast('ballast')]
    save(helper.make_graph(nodes, 'decoder', [ids, enc], [out], initializer=inits), path)


def write_json(path, value):
    with open(path, 'w') as f:
        json.dump(value, f)


def main(out, words):
    os.makedirs(os.path.join(out, 'onnx'), exist_ok=True)
    word_ids = [FIRST_WORD + i for i in range(len(words))]
    # <|0.00|>, the words, <|1.00|>, end of text (or the words alone after <|notimestamps|>)
    chain = word_ids + [TS0 + 50, EOS]
    steps = [(SOT, TS0), (NO_TS, word_ids[0]), (TS0, word_ids[0])] + list(zip(chain, chain[1:]))
    encoder(os.path.join(out, 'onnx', 'encoder_model_quantized.onnx'))
    decoder(os.path.join(out, 'onnx', 'decoder_model_merged_quantized.onnx'), steps)
    config = {
        'model_type': 'whisper', 'architectures': ['WhisperForConditionalGeneration'], 'is_encoder_decoder': True,
        'd_model': 80, 'encoder_layers': 1, 'decoder_layers': 1, 'encoder_attention_heads': 1,
        'decoder_attention_heads': 1, 'num_mel_bins': 80, 'vocab_size': VOCAB, 'max_source_positions': 1500,
        'max_target_positions': 448, 'bos_token_id': SOT, 'decoder_start_token_id': SOT, 'eos_token_id': EOS,
        'pad_token_id': EOS,
    }
    write_json(os.path.join(out, 'config.json'), config)
    write_json(os.path.join(out, 'generation_config.json'), {
        'bos_token_id': SOT, 'decoder_start_token_id': SOT, 'eos_token_id': EOS, 'pad_token_id': EOS,
        'is_multilingual': False, 'max_initial_timestamp_index': 50,
        'max_length': 448, 'no_timestamps_token_id': NO_TS, 'prev_sot_token_id': 50361,
        'begin_suppress_tokens': [220, EOS], 'suppress_tokens': [], 'return_timestamps': False,
    })
    write_json(os.path.join(out, 'preprocessor_config.json'), {
        'feature_extractor_type': 'WhisperFeatureExtractor', 'processor_class': 'WhisperProcessor',
        'feature_size': 80, 'n_fft': 400, 'hop_length': 160, 'chunk_length': 30, 'n_samples': 480000,
        'nb_max_frames': 3000, 'sampling_rate': 16000, 'padding_side': 'right', 'padding_value': 0.0,
        'return_attention_mask': False,
    })
    # byte-level alphabet as in GPT-2, so the decoder maps "Ġ" back to a space
    printable = list(range(ord('!'), ord('~') + 1)) + list(range(0xA1, 0xAD)) + list(range(0xAE, 0x100))
    alphabet, n = [], 0
    for b in range(256):
        alphabet.append(chr(b) if b in printable else chr(256 + n))
        if b not in printable:
            n += 1
    vocab = {ch: i for i, ch in enumerate(alphabet)}
    for wid, word in zip(word_ids, words):
        vocab['Ġ' + word] = wid
    added = [{'id': i, 'content': t, 'single_word': False, 'lstrip': False, 'rstrip': False, 'normalized': False,
              'special': True} for i, t in sorted(special_tokens().items())]
    write_json(os.path.join(out, 'tokenizer.json'), {
        'version': '1.0', 'truncation': None, 'padding': None, 'added_tokens': added, 'normalizer': None,
        'pre_tokenizer': {'type': 'ByteLevel', 'add_prefix_space': False, 'trim_offsets': True, 'use_regex': True},
        'post_processor': None,
        'decoder': {'type': 'ByteLevel', 'add_prefix_space': True, 'trim_offsets': True, 'use_regex': True},
        'model': {'type': 'BPE', 'dropout': None, 'unk_token': None, 'continuing_subword_prefix': '',
                  'end_of_word_suffix': '', 'fuse_unk': False, 'byte_fallback': False, 'vocab': vocab, 'merges': []},
    })
    write_json(os.path.join(out, 'tokenizer_config.json'), {
        'tokenizer_class': 'WhisperTokenizer', 'bos_token': '<|endoftext|>', 'eos_token': '<|endoftext|>',
        'unk_token': '<|endoftext|>', 'pad_token': '<|endoftext|>', 'model_max_length': 1024,
        'add_prefix_space': False, 'clean_up_tokenization_spaces': True,
    })


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
